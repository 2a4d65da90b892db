// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace runtime {

class Control;

enum class AccessibleChange { Name, Description };

// Tells assistive technology that a control's caption or tooltip changed.
// Costs nothing while no screen reader listens.
void notifyAccessibleChange(const Control &control, AccessibleChange change);

// Releases the accessible interface of a control that goes away.
void forgetAccessibleControl(unsigned id);

// Makes every form expose its drawn controls as accessible children: a label
// as static text named by its caption and described by its tooltip, a
// picture as a graphic described by its tooltip.
void installFormAccessibility();

} // namespace runtime
