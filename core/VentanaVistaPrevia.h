#pragma once
// The preview of a printed document: one page at a time, drawn when it is shown, so a listing of
// thousands of pages opens as fast as one of a few and keeps one page's picture in memory. A
// tool bar pages through it (also Re Pág / Av Pág, Inicio / Fin), zooms (whole page, page width
// or a percentage), prints and saves it as PDF.
#include <QDialog>
#include <QImage>
#include <QSizeF>
#include <QString>
#include <functional>

class QComboBox;
class QLabel;
class QScrollArea;
class QSpinBox;

class VentanaVistaPrevia : public QDialog {
public:
    struct Documento {
        QString titulo;
        int paginas = 0;
        QSizeF tamanoMm;                              // of a whole page
        std::function<QImage(int, double)> imagen;    // page (from 0) at dpi dots per inch
        std::function<void(QWidget*)> imprimir, guardar; // the tool bar's print and save
    };

    explicit VentanaVistaPrevia(Documento documento, QWidget* parent = nullptr);

    int pagina() const { return m_pagina; } // from 0
    void muestraPagina(int pagina);
    // Zoom: 0 whole page, -1 page width, else a percentage of the page's real size.
    void setZoom(int zoom);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void dibuja();
    void pasoZoom(int direccion);

    Documento m_doc;
    int m_pagina = 0;
    int m_zoom = 0;
    QSpinBox* m_numero = nullptr;
    QComboBox* m_escala = nullptr;
    QScrollArea* m_area = nullptr;
    QLabel* m_hoja = nullptr;
};
