#pragma once
// Writes a PDF document straight from pages of placed text, lines, boxes and pictures; the report
// printer saves its documents with it. A text goes out as one string of glyphs in a TrueType font
// embedded with only the glyphs the document uses (each keeps its number in the font), so a
// listing of a thousand pages is written in a small part of the time that drawing it glyph by
// glyph through a paint engine takes.
//
// The document goes out as it is made: each page is written the moment it is finished, and a
// picture the first time it is drawn; what the pages share (the fonts, cut to the glyphs used,
// and the page tree) follows at the end. Memory stays that of one page however long the
// document.
//
// Coordinates are the units of a paint device of `resolution` dots per inch whose origin is the
// top-left corner of the printable area of the page layout, y growing downwards: what a QPainter
// on a QPdfWriter of that layout and resolution would receive.
#include <QByteArray>
#include <QFont>
#include <QHash>
#include <QList>
#include <QPageLayout>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringView>
#include <memory>
#include <vector>

class QIODevice;
class QImage;

class EscritorPdf {
public:
    // Writes into out, which must stay open until termina().
    EscritorPdf(QIODevice* out, const QPageLayout& layout, int resolution);
    ~EscritorPdf();
    EscritorPdf(const EscritorPdf&) = delete;
    EscritorPdf& operator=(const EscritorPdf&) = delete;

    void setTitulo(const QString& title) { m_titulo = title; }
    void setCreador(const QString& creator) { m_creador = creator; }

    // Starts a page; the first text or drawing opens the first page by itself.
    void nuevaPagina();
    // The font of the texts that follow, at its size on the device. False when its face cannot be
    // embedded (not TrueType, a licence that forbids it, or a style the face does not have and
    // would be imitated).
    bool fuente(const QFont& font);
    // A text from its baseline start, stretched across by hscale. False, and nothing drawn, when a
    // character has no glyph in the font. width: its advance in device units.
    bool texto(const QPointF& baseline, QStringView text, double hscale = 1.0, double* width = nullptr);
    void relleno(const QRectF& box); // filled in black
    void linea(const QPointF& from, const QPointF& to, double penWidth);
    void rectangulo(const QRectF& box, double penWidth);
    // A picture fills target; pictures with the same key are stored once.
    void imagen(const QRectF& target, const QImage& picture, const QString& key);

    // Ends the document, once; false when out could not take all of it.
    bool termina();

private:
    struct Fuente;
    void abre();
    void cierraPagina();
    void finTexto();
    // Object numbers are given in the order objects are written; 1 to 4 are the catalogue, the
    // page tree, the information and the shared resources, written last.
    int nuevoObjeto();
    void manda(const QByteArray& b);
    void objeto(int n, const QByteArray& cuerpo);
    void flujo(int n, const QByteArray& dict, const QByteArray& datos);

    QIODevice* m_out;
    QPageLayout m_layout;
    double m_escala; // points per device unit
    QString m_titulo, m_creador;
    std::vector<std::unique_ptr<Fuente>> m_fuentes;
    QHash<QString, int> m_indiceFuente; // face and style -> index in m_fuentes (-1: not embeddable)
    int m_fuente = -1;
    double m_tamano = 0; // pixel size of the current font
    QList<int> m_imagenes;              // object number of each picture written
    QHash<QString, int> m_indiceImagen; // picture key -> index in m_imagenes
    QList<int> m_paginas;               // object number of each page written
    std::vector<qint64> m_posiciones;   // where each object starts in out (0: not written)
    qint64 m_escrito = 0;
    bool m_ok = true;
    QByteArray m_buf; // content of the open page
    bool m_abierta = false;
    bool m_enTexto = false;
    int m_fuenteEnTexto = -1;
    double m_tamanoEnTexto = 0;
};
