#pragma once
// "Indicaciones del período actual": the period number the user works on for each payroll type
// in use, picked with the type's periods in a grid; accepting stores them with the user and
// closes the other windows so that they start again on the new periods.
#include "attendance/IndicacionesPeriodo.h"

#include <QWidget>
#include <array>

class nButton;
class nGrid;
class nLabel;
class nText;

class PRO_INDICACIONES : public QWidget {
    Q_OBJECT
public:
    explicit PRO_INDICACIONES(QWidget* parent = nullptr);

    enum Columna { colNumero = 1, colDescripcion = 2, colMes = 3, colNum = 4, colHistorico = 5 };
    using Tipos = std::array<kv::attendance::indicaciones::Tipo, kv::attendance::indicaciones::kTipos + 1>;

    void nText1_GotFocus(int index);   // box of payroll type index + 1
    void nText1_Modificado(int index);
    void nGrid1_Click();
    void nButton1_Click(int index);    // 0 accept (refused with nothing to choose), 1 exit

    int activo() const { return m_activo; }
    nText* numero(int tipo) const { return m_numero[size_t(tipo)]; }
    // The labels of a type's row: 0 name of the type, 1 period name, 2 month, 3 month code, 4 history.
    nLabel* etiqueta(int tipo, int cual) const { return m_etiquetas[size_t(tipo)][size_t(cual)]; }
    nGrid* grid() const { return m_grid; }
    nButton* boton(int i) const { return m_boton[size_t(i)]; }
    const Tipos& tipos() const { return m_tipos; }

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    Tipos m_tipos;
    int m_activo = 0;
    int m_enUso = 0;        // payroll types in use, one row each
    bool m_cargado = false; // the period catalogue was read
    std::array<nText*, kv::attendance::indicaciones::kTipos + 1> m_numero{};
    std::array<std::array<nLabel*, 5>, kv::attendance::indicaciones::kTipos + 1> m_etiquetas{};
    std::array<nButton*, 2> m_boton{};
    nGrid* m_grid;
};
