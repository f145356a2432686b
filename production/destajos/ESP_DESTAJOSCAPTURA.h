#pragma once
// The week's piecework: the daily figures of both groups, one line per piecework employee under
// each configuration row with the attendance letter and amount of each day, the calculation
// and the export of the employee grid.
#include "production/destajos/Destajos.h"

#include <QSize>
#include <QWidget>

class nButton;
class nGrid;
class nLabel;
class nNavigation;
class QTableWidget;

class ESP_DESTAJOSCAPTURA : public QWidget {
    Q_OBJECT
public:
    explicit ESP_DESTAJOSCAPTURA(QWidget* parent = nullptr);
    ~ESP_DESTAJOSCAPTURA() override;

    // Employee grid columns (0-based, as the grid counts them) and its first line.
    enum Col { cGrupo = 0, cCat = 1, cNo = 2, cNombre = 3, cAsist = 4, cImpo = 11, cTotal = 18, cRangos = 19, cGrupoId = 20,
               cCcto = 21, cDep = 22, kCols = 23 };
    static constexpr int kPrimeraLinea = 2;
    static const QString kNotaVarios;
    static const QString kSinPeriodo; // the period label while the user has chosen none

    // Loads the week; avisar: ends with "Carga finalizada" (a load asked for by "Cargar", not the
    // one that opens the window).
    void Refill(bool avisar = true);
    void nButton2_Click(); // Calcular
    // Saves the employee grid as a workbook; false when cancelled or it failed.
    bool nButton3_Click();
    // Back (3) and exit (5) close the window; the print code (2) has no report here.
    void nNavigation1_Click(int button);
    // Lays the window out for the client width and height (pixels): the employee grid takes the
    // room left above the navigation strip and scrolls inside it.
    Q_INVOKABLE void resize(int ancho, int alto);

    QTableWidget* vs1() const { return m_vs1; }
    nGrid* figuras() const { return nGrid1; }
    nLabel* periodo() const { return lblPeriodo; }
    nNavigation* navegacion() const { return nNavigation1; }
    const kv::production::destajos::CargaSemana& carga() const { return m_carga; }

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void encabezados();
    void celda(int fila, int col, const QString& texto, int alineado = 0);

    kv::production::destajos::CargaSemana m_carga;
    nLabel* nLabel1;
    nLabel* lblUsuario;
    nLabel* lblPeriodo;
    nLabel* nLabel2;
    nButton* nButton1;
    nButton* nButton2;
    nButton* nButton3;
    nGrid* nGrid1;
    QTableWidget* m_vs1;
    nNavigation* nNavigation1;
    QSize m_tamDiseno; // the designed size, the least the window is laid out for
};
