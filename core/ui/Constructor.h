#pragma once
// The window builder: every window places its controls through it, from descriptions given in
// twips (tables where a window has many). When the window is built, terminar() measures each
// caption in its own font: a caption that does not fit grows its control into free room to the
// right (or, for a wrapped label, below); only where there is none it is elided and the whole
// text becomes the tooltip. Then frames and tab pages grow to hold their controls and the
// window takes the size of its content within the work area. A window laid out by layouts gets
// minimum sizes that hold each whole caption instead.
#include "core/ui/Fuente.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QRect>
#include <QSet>
#include <QString>
#include <QStringList>
#include <initializer_list>

class QWidget;
class nButton;
class nCheck;
class nFrame;
class nGrid;
class nLabel;
class nTabStrip;
class nText;

namespace ui {

// A text field. anchoCaption is the caption's width (0: no caption area); largo the maximum
// length (0: the edit kind's own); campo the bound field of the record bar.
struct Texto {
    QString nombre{};
    int edit = 0;
    QString caption{};
    int anchoCaption = 0;
    int x = 0, y = 0, w = 0;
    double largo = 0;
    QString campo{};
    int h = 285;
};

// A check box; one without a width is placed by a layout and keeps one line of height.
struct Casilla {
    QString nombre{};
    QString caption{};
    int x = 0, y = 0, w = 0;
    int h = 255;
};

// A label; two lines tall or more (h >= 400) it wraps its words. Placed by a layout, a wrapped
// label with a width keeps the height its text takes at that width.
struct Etiqueta {
    QString nombre{};
    QString caption{};
    int x = 0, y = 0, w = 0;
    int h = 255;
};

struct Boton {
    QString nombre{};
    QString caption{};
    int x = 0, y = 0, w = 0;
    int h = 330;
};

// A frame; estilo is its caption style (-1 keeps the frame's own).
struct Marco {
    QString nombre{};
    QString caption{};
    int x = 0, y = 0, w = 0, h = 0;
    int estilo = -1;
};

// A grid column: its header, its width in the grid's own pixels (0 hides it) and its alignment
// (-1 keeps the grid's).
struct Columna {
    QString titulo{};
    int ancho = 0;
    int alineado = -1;
};

class Constructor {
public:
    explicit Constructor(QWidget* ventana);
    // The boxes it made are loaded on their window by then (see cargarCajas).
    ~Constructor();

    QWidget* ventana() const { return m_ventana; }

    nText* texto(QWidget* padre, const Texto& d);
    nCheck* casilla(QWidget* padre, const Casilla& d);
    nLabel* etiqueta(QWidget* padre, const Etiqueta& d);
    nButton* boton(QWidget* padre, const Boton& d);
    nFrame* marco(QWidget* padre, const Marco& d);
    nGrid* rejilla(QWidget* padre, const QString& nombre, int x, int y, int w, int h, const QList<Columna>& columnas = {});
    // A tab strip with one tab per caption.
    nTabStrip* pestanas(QWidget* padre, const QString& nombre, int x, int y, int w, int h, const QStringList& captions);
    // The page of tab (1-based): a frame named nombre inside the strip, shown over its client
    // area while the tab is selected; a caption given becomes the tab's. A name with an index,
    // "Frame1(2)", makes the frame an element of the array Frame1.
    nFrame* pagina(nTabStrip* strip, int tab, const QString& nombre, const QString& caption = QString());

    // Tables: one control per description, in order.
    QList<nText*> textos(QWidget* padre, std::initializer_list<Texto> d);
    QList<nCheck*> casillas(QWidget* padre, std::initializer_list<Casilla> d);
    QList<nLabel*> etiquetas(QWidget* padre, std::initializer_list<Etiqueta> d);

    // Fits captions, grows frames and pages, sizes the window (once, at the end of building). A
    // dialog placed in twips keeps that size (ui::tamanoFijo) unless it follows its size itself.
    void terminar();
    // The boxes made are loaded on their window: a key set from a record or by the window shows
    // its name. Done by terminar and, for a part of a window built apart, when the builder goes.
    void cargarCajas();
    // The window lays its content out again when resized (a designer): it stays resizable.
    void redimensionable() { m_redimensionable = true; }

private:
    // A captioned control of the window: named (when a name is given), placed from twips, and
    // measured by terminar().
    template <class T>
    T* captionado(QWidget* padre, const QString& nombre, const QString& caption, int x, int y, int w, int h);
    void ajustarCaption(QWidget* c);
    void bajarBajoTitulos();
    void crecerEmpujando(QWidget* m, int dy);
    void crecerContenedores();
    void ensancharConPestanas(nTabStrip* strip, int anchoPrevio, int dx);
    bool libreDerecha(QWidget* c, int ancho) const;
    bool libreAbajo(QWidget* c, int alto) const;
    QRect contenido(QWidget* w) const;

    QWidget* m_ventana;
    bool m_redimensionable = false;
    QList<QWidget*> m_controles;
    QList<QPointer<nText>> m_cajas;
    QList<QWidget*> m_marcos;
    QList<QPair<nTabStrip*, nFrame*>> m_paginas;
    QSet<QWidget*> m_propios;
    QList<QPair<nLabel*, int>> m_envueltas; // wrapped labels and their widths in pixels
    QHash<QWidget*, QString> m_elididos; // whole captions of the controls elided
};

} // namespace ui
