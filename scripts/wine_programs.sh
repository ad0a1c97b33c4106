# Sourced by the scripts that drive Wine: sets wine and wineserver to Debian's 64-bit Wine,
# found on the search path or where the package puts it when no wrapper is installed.
wine=$(command -v wine64 || true)
if [[ -z $wine && -x /usr/lib/wine/wine64 ]]; then
    wine=/usr/lib/wine/wine64
fi
wine=${wine:-wine}
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver64)
