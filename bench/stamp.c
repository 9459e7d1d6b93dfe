/* Runs a command on a pseudo-terminal of its own and stamps every chunk of its
 * output the moment it arrives; one process per contender, so that no arrival
 * waits for another's. Usage: stamp OUTPUT LOG command [argument...]
 * OUTPUT gets the bytes; LOG gets "chunk SECONDS LENGTH" lines, then
 * "end SECONDS EXIT-STATUS CPU-SECONDS PEAK-RSS-KIB". */
#define _GNU_SOURCE
#include <poll.h>
#include <pty.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

static double now(void) {
    struct timespec moment;
    clock_gettime(CLOCK_MONOTONIC, &moment);
    return (double)moment.tv_sec + (double)moment.tv_nsec / 1e9;
}

/* The program's own peak, unlike ru_maxrss, which counts this process before exec. */
static long peakRss(pid_t child, long peak) {
    char path[64];
    char line[256];
    snprintf(path, sizeof path, "/proc/%d/status", (int)child);
    FILE* status = fopen(path, "r");
    if (status == NULL) return peak;
    while (fgets(line, sizeof line, status) != NULL) {
        long kib = 0;
        if (sscanf(line, "VmHWM: %ld", &kib) == 1 && kib > peak) peak = kib;
    }
    fclose(status);
    return peak;
}

int main(int argc, char** argv) {
    if (argc < 4) {
        fprintf(stderr, "usage: stamp OUTPUT LOG command [argument...]\n");
        return 2;
    }
    FILE* output = fopen(argv[1], "wb");
    FILE* log = fopen(argv[2], "w");
    if (output == NULL || log == NULL) return 2;
    struct termios raw;
    cfmakeraw(&raw);
    int controller = -1;
    const double start = now();
    const pid_t child = forkpty(&controller, NULL, &raw, NULL);
    if (child < 0) return 2;
    if (child == 0) {
        execvp(argv[3], argv + 3);
        _exit(127);
    }
    long peak = 0;
    double nextSample = 0;
    char buffer[65536];
    for (;;) {
        struct pollfd source = {controller, POLLIN, 0};
        if (poll(&source, 1, 500) > 0) {
            const ssize_t length = read(controller, buffer, sizeof buffer);
            const double arrival = now() - start;
            if (length <= 0) break;
            fwrite(buffer, 1, (size_t)length, output);
            fprintf(log, "chunk %.6f %zd\n", arrival, length);
        }
        if (now() - start >= nextSample) { /* after the stamp, so it delays none */
            peak = peakRss(child, peak);
            nextSample = now() - start + 0.5;
        }
    }
    int status = 0;
    struct rusage usage;
    wait4(child, &status, 0, &usage);
    const double end = now() - start;
    const double cpu = (double)usage.ru_utime.tv_sec + (double)usage.ru_utime.tv_usec / 1e6 +
                       (double)usage.ru_stime.tv_sec + (double)usage.ru_stime.tv_usec / 1e6;
    fprintf(log, "end %.6f %d %.6f %ld\n", end, WIFEXITED(status) ? WEXITSTATUS(status) : -1, cpu, peak);
    fclose(output);
    fclose(log);
    return 0;
}
