#!/bin/sh
# Runs one of the browser checks with Node.js; a missing tool fails and names its package.
set -u
command -v node >/dev/null || { echo "node is missing: apt-get install nodejs"; exit 1; }
exec node "$@"
