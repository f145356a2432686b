#pragma once
// The keyboard of a clerk: a box is entered, its text selected and typed over key by key, and
// left with Tab or Enter; a grid row is reached by the arrow keys and opened by Enter, and its
// cells are typed and left the same way. What the window then reads is what the clerk did.
#include <QString>
#include <Qt>

class QWidget;
class nGrid;
class nText;

namespace kvtest {

// The widget with the keyboard focus.
QWidget* foco();

// True when the focus is in w (on it or on one of its parts).
bool enFoco(const QWidget* w);

// Enters the box as Tab would (its window active), selects what it holds, types texto and leaves
// with salida (Tab or Enter). False when the box could not take the focus.
bool teclea(nText* caja, const QString& texto, Qt::Key salida = Qt::Key_Tab);

// Types texto over what the box that has the focus holds, and leaves with salida. A tab in texto
// is the Tab key between the parts of one box (the levels of an account).
void tecleaAqui(const QString& texto, Qt::Key salida = Qt::Key_Tab);

// Gives the grid the focus and moves its selection to row fila by the arrow keys.
bool vaARenglon(nGrid* g, long fila);

// Reaches row fila by the arrow keys and opens it by Enter; true when the row is open.
bool abreRenglon(nGrid* g, long fila);

// The column the open row's editor is on, 0 when no row is open.
long columnaEditada(const nGrid* g);

// Answers (closes) any modal window a key opens and waits on (exec) while the guard lives: a
// picker or a search list left open would stop the test. A modal window the test shows itself
// and waits on nothing (the window under test) is left open.
class CierraModales {
public:
    CierraModales();
    ~CierraModales();
    int cerradas() const;

private:
    struct Impl;
    Impl* d;
};

} // namespace kvtest
