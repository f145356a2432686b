#pragma once
// The library's shared button pictures, one set per process, made on first use. Magenta
// RGB(255, 0, 255) marks their transparent pixels.
#include "nConnection.h"

#include <QImage>

class TRELMIC_EXPORT clsResources {
public:
    static const clsResources& instance();
    QImage Barra;    // "BARRA" 585 x 205: the maintenance bars
    QImage Boton;    // "BOTONES" 32 x 160: button glyphs, 16 x 16 per style row, greyed at x 16
    QImage Check;    // "CHECKBOX" 156 x 26: 13 x 13 check cells
    QImage Round;    // "NAVEGACION" 94 x 150: the dialog button strip
    QImage Icon;     // "ICONOS" 50 x 225: the dialog button strip
    QImage ToolBar;  // "TOOLBAR" 69 x 46
    QImage ToolIcon; // "TOOLICON" 288 x 22
    QImage Records;  // "RECORDS" 16 x 16: the help bar's records icon

    // A picture by its resource name (empty image for an unknown name).
    QImage byName(const QString& name) const;

private:
    clsResources();
};
