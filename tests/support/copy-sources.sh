# Sourced by the check scripts: copy_sources SOURCE_DIR DESTINATION copies the
# sources as they stand (the files git tracks or would, in a checkout), without
# builds or npm's packages, into DESTINATION, which is made anew and is no checkout.
copy_sources() {
    rm -rf "$2"
    mkdir -p "$2"
    if git -C "$1" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
        (cd "$1" && git ls-files -co --exclude-standard | grep -v '^node_modules/' | tar -cf - -T -)
    else
        (cd "$1" && tar -cf - --exclude=./build --exclude=./node_modules .)
    fi | tar -xf - -C "$2"
}
