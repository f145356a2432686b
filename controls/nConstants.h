#pragma once
// Enumerations that several controls of the library share.

// Border of a label-like control (label, grid, button, tab strip).
enum LabelBorderConstants : int { BorderNone = 0, BorderSingle = 1, BorderFixed = 2 };

// Background of a control that can be drawn transparent (check box, label).
enum TrelmicBackStyleConstants : int { vbTransparente = 0, vbOpaco = 1 };
