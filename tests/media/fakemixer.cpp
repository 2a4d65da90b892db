// SPDX-License-Identifier: GPL-3.0-or-later
// A library under the mixer's name that has none of the mixer's functions,
// as an old or foreign build of it would be.
extern "C" int zorelan_not_the_mixer()
{
    return 0;
}
