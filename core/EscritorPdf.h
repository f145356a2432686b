#pragma once
// Writes a PDF document straight from pages of placed text, lines, boxes and pictures; the report
// printer saves its documents with it. A text goes out as one string of glyphs in a TrueType font
// embedded with only the glyphs the document uses (each keeps its number in the font), so a
// listing of a thousand pages is written in a small part of the time that drawing it glyph by
// glyph through a paint engine takes.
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
#include <memory>
#include <vector>

class QIODevice;
class QImage;

class EscritorPdf {
public:
    EscritorPdf(const QPageLayout& layout, int resolution);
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
    bool texto(const QPointF& baseline, const QString& text, double hscale = 1.0, double* width = nullptr);
    void relleno(const QRectF& box); // filled in black
    void linea(const QPointF& from, const QPointF& to, double penWidth);
    void rectangulo(const QRectF& box, double penWidth);
    // A picture fills target; pictures with the same key are stored once.
    void imagen(const QRectF& target, const QImage& picture, const QString& key);

    // Writes the document, once; false when out could not take it all.
    bool escribe(QIODevice* out);

private:
    struct Fuente;
    struct Imagen {
        QByteArray datos, alfa; // compressed RGB samples, compressed alpha (empty when opaque)
        int ancho = 0, alto = 0;
    };

    void abre();
    void cierraPagina();
    void finTexto();

    QPageLayout m_layout;
    double m_escala; // points per device unit
    QString m_titulo, m_creador;
    std::vector<std::unique_ptr<Fuente>> m_fuentes;
    QHash<QString, int> m_indiceFuente; // face and style -> index in m_fuentes (-1: not embeddable)
    int m_fuente = -1;
    double m_tamano = 0; // pixel size of the current font
    QList<Imagen> m_imagenes;
    QHash<QString, int> m_indiceImagen;
    QList<QByteArray> m_paginas; // compressed content of the finished pages
    QByteArray m_buf; // content of the open page
    bool m_abierta = false;
    bool m_enTexto = false;
    int m_fuenteEnTexto = -1;
    double m_tamanoEnTexto = 0;
};
