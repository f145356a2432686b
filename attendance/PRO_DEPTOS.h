#pragma once
// Attendance analysis of a department: one row per employee of a cost centre and department,
// one column per day of a range of at most 31 days, with the day codes of the employee analysis
// and the marks of each employee.
#include "attendance/AnalisisFaltas.h"

#include <QWidget>
#include <array>
#include <memory>

class nButton;
class nCheck;
class nFrame;
class nGrid;
class nText;

class PRO_DEPTOS : public QWidget {
    Q_OBJECT
public:
    explicit PRO_DEPTOS(QWidget* parent = nullptr);
    ~PRO_DEPTOS() override;

    enum Columna { colEmpleado = 1, colNombre = 2, colPuesto = 3, colPrimerDia = 4, kColumnas = 34 };

    void FillGrid();
    void Refill();
    void nCheck1_Click(int index);
    void nButton1_Click();
    // Row edits: a row's cells go into the boxes of nFrame2; leaving past the last box writes
    // them back (in memory only), leaving before the first cancels.
    void nGrid1_RowRequestEdit(long& row, long& col, bool& cancel);
    void nGrid1_RowEditBegin(long& row, bool& cancel);
    void terminarRenglon();
    void cancelarRenglon();
    nText* caja(int i) const { return m_caja[size_t(i)]; } // 0 .. 35

    kv::attendance::AnalisisFaltas::Casillas casillas() const;

    nText* departamento() const { return m_depto; }
    nText* fecha(int i) const { return m_fecha[size_t(i)]; } // 1 first day, 2 last day
    nCheck* casilla(int i) const { return m_check[size_t(i)]; }
    nGrid* grid() const { return m_grid; }
    nGrid* totales() const { return m_tot; }

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    nText* m_depto;
    std::array<nText*, 3> m_fecha{};
    std::array<nCheck*, kv::attendance::AnalisisFaltas::kCasillas> m_check{};
    nButton* m_actualizar;
    nGrid* m_grid;
    nGrid* m_tot;
    nFrame* m_marco;
    std::array<nText*, kColumnas + 2> m_caja{};
    bool m_cancelando = false;
    std::unique_ptr<kv::attendance::AnalisisFaltas> m_analisis;
};
