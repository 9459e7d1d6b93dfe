/* The floor of the pacing benchmark: the show's 365 writes and 367 blocking
 * pauses, and nothing else. Every write is prepared before the show starts. */
#include <stdio.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

/* Fills a table with the show's output first, then plays it, so that the timed loop only writes
   and sleeps. type() and the frame loop in main() hand their bytes to add(), which appends them to
   writes in playing order; main() then walks the table, calling sleepFor() after each entry. The
   365 entries are 266 typed bytes and 99 frames of the bar, and the table has no room for more. */
enum { writeCount = 365, frameCount = 99 };

struct timedWrite {
    char bytes[80];
    size_t length;
    long pauseMicroseconds; /* after the write */
};

static struct timedWrite writes[writeCount];
static int prepared;

static void add(const char* style, const char* bytes, size_t length, long pause) {
    struct timedWrite* next = &writes[prepared++];
    /* The style shares a write with the byte that follows it. memcpy overwrites the NUL that
       snprintf leaves, so length alone marks the end. */
    next->length = (size_t)snprintf(next->bytes, sizeof next->bytes, "%s", style);
    memcpy(next->bytes + next->length, bytes, length);
    next->length += length;
    next->pauseMicroseconds = pause;
}

static void type(const char* style, const char* text, long pause) {
    for (size_t index = 0; text[index] != '\0'; ++index) {
        add(index == 0 ? style : "", text + index, 1, pause);
    }
}

static void sleepFor(long microseconds) {
    /* tv_nsec must stay below one second, hence the split: 1000000 gives {1, 0} and 80000 gives
       {0, 80000000}. */
    struct timespec length = {microseconds / 1000000, (microseconds % 1000000) * 1000};
    nanosleep(&length, NULL);
}

int main(void) {
    type("\033[0m", "Initialisation", 100000);
    type("", "...", 1000000);
    type("\033[34m", "\n\nTransport en cours", 100000);
    type("", "...", 1000000);
    type("\033[34m", "\nTransfert vers un autre multivers \303\240 : \n", 100000);
    for (int percent = 0; percent < frameCount; ++percent) {
        char frame[80];
        /* The precision picks the '#' count and the width pads to 50: 7 % gives 3 and 47 blanks. */
        int length = snprintf(frame, sizeof frame, "\r\033[1;32m[%-50.*s] %3d%%", percent / 2,
                              "##################################################", percent);
        add("", frame, (size_t)length, 80000);
    }
    type("\033[31m", "\nErreur !\n", 100000);
    type("", "Erreur !\n\n", 100000);
    type("", "Transport sujet 0 \303\251chou\303\251\n\n", 100000);
    type("", "Code erreur : Mezorans anomalie 0\n\n", 100000);
    type("\033[1m", "Erreur Critique\n\n", 100000);
    type("\033[0m\033[31m", "point z\303\251ro instable\n\n", 100000);
    type("", "Lancement du Protocole 0\n\n", 100000);
    type("\033[34m", "Transport du sujet vers l'entrevers\n\n", 100000);

    sleepFor(10000000);
    for (int index = 0; index < prepared; ++index) {
        (void)!write(1, writes[index].bytes, writes[index].length);
        sleepFor(writes[index].pauseMicroseconds);
    }
    sleepFor(3000000);
    return 0;
}
