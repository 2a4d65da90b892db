// SPDX-License-Identifier: GPL-3.0-or-later
// Reads the font configuration the usual way, on the main thread at its first
// use, and prints what it gives: the yardstick of the configuration read ahead.
#include "fontfingerprint.h"

#include <clocale>
#include <cstdio>

int main()
{
    std::setlocale(LC_ALL, "");
    std::fputs(fontFingerprint().constData(), stdout);
    return 0;
}
