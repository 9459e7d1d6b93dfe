#!/bin/sh
# Runs one of the browser checks with Node.js; a missing tool fails and names its package,
# and a Node.js older than package.json's engines says so.
set -u
command -v node >/dev/null || { echo "node is missing: apt-get install nodejs"; exit 1; }
node "$(dirname "$0")/../../tools/node-engines.mjs" satisfies "$(node --version)" ||
    { echo "tools/install-test-dependencies installs one, and tools/check puts it first on the path"; exit 1; }
exec node "$@"
