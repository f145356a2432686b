#pragma once
// The record bar's drawing of a button's symbol by its caption number (1 "Imprimir", 2 "Alta",
// ...), 17 x 17, for a lone button of a window that does what that bar button does.
#include "nConnection.h"

#include <QColor>
#include <QImage>

TRELMIC_EXPORT QImage nBarraSimbolo(int caption, const QColor& color);
