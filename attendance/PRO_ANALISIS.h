#pragma once
// Attendance analysis of one employee: a year-shaped grid (a row per month, a column per day)
// with the code of every ticked kind of event over a range of days, and the marks per month.
#include "attendance/AnalisisFaltas.h"

#include <QWidget>
#include <array>
#include <memory>

class QLabel;
class nBarra;
class nButton;
class nCheck;
class nGrid;
class nLabel;
class nRecordset;
class nText;

class PRO_ANALISIS : public QWidget {
    Q_OBJECT
public:
    explicit PRO_ANALISIS(QWidget* parent = nullptr);
    ~PRO_ANALISIS() override;

    // The day grid: column 1 the month, column d + 1 day d.
    static constexpr int kColMes = 1;
    static int colDia(int dia) { return dia + 1; }

    void FillFaltas();
    void nBarra1_Leer(nRecordset& rs, int& esUpdate);
    void nBarra1_Imprimir();
    void nCheck1_Click(int index);
    void nButton1_Click();

    kv::attendance::AnalisisFaltas::Casillas casillas() const;

    nBarra* barra() const { return m_barra; }
    nText* empleado() const { return m_empleado; }
    nText* fecha(int i) const { return m_fecha[size_t(i)]; } // 1 first day, 2 last day
    nCheck* casilla(int i) const { return m_check[size_t(i)]; }
    nGrid* grid() const { return m_grid; }
    nGrid* totales() const { return m_tot; }
    nLabel* nombre() const { return m_nombre; }
    nLabel* baja() const { return m_baja; }

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    nBarra* m_barra;
    nText* m_empleado;
    nLabel* m_nombre;
    nLabel* m_baja;
    QLabel* m_foto;
    std::array<nText*, 3> m_fecha{};
    std::array<nCheck*, kv::attendance::AnalisisFaltas::kCasillas> m_check{};
    nButton* m_actualizar;
    nGrid* m_grid;
    nGrid* m_tot;
    std::unique_ptr<kv::attendance::AnalisisFaltas> m_analisis;
};
