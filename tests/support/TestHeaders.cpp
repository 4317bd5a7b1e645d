// SPDX-License-Identifier: GPL-3.0-or-later
// Nothing of its own: the target it belongs to compiles the headers that the test programs share.
