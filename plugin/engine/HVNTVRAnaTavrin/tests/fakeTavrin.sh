#!/bin/sh
# Stands in for the standalone program: records its arguments, one per line, in $FAKE_TAVRIN_LOG.
for arg in "$@"; do
    printf '%s\n' "$arg"
done > "$FAKE_TAVRIN_LOG"
