#pragma once
// The daily absences window: the frame's boxes with "Disponible 2:", the grouper and "Incluir
// conceptos"; the order "Desglose", the page break of the departmental order, "Distribuir por
// nómina", "Detalle:" or "Totales:", the missed days K with "Consecutivas", the absenteeism and
// the horizontal layout. Edition 751 runs its own body.
#include "reports/frame/VentanaReporte.h"

class nButton;
class nGrid;

namespace kv::reports {

class REP_FALTASDIARIAS : public VentanaReporte {
    Q_OBJECT
public:
    explicit REP_FALTASDIARIAS(QWidget* parent = nullptr);

    nText* txtDesglose = nullptr;
    nText* nText1 = nullptr; // "Salto de hoja por :"
    nText* nText2 = nullptr; // K
    nCheck* nCheck1 = nullptr; // "Consecutivas"
    nCheck* nCheck2 = nullptr; // "Distribuir por nómina"
    nCheck* nCheck3 = nullptr; // absenteeism
    nCheck* nCheck4 = nullptr; // horizontal
    nCheck* nChK2[2] = {};
    nButton* nButton1 = nullptr; // "Sel": shows or hides the concept grid
    nGrid* nGrid1 = nullptr;     // "Sel", "Clave", "Descripcion"
    void nChK2_Click(int indice);
    // The concept grid: a click toggles the row (not when it comes from an arrow key) and
    // rebuilds "Incluir conceptos" from the checked rows; space and Enter click; numeric-pad plus
    // checks and moves down, minus clears and moves up.
    void nGrid1_Click(long fila);
    void nGrid1_KeyDown(int tecla);
    void txtDesglose_Click();
    void nCheck3_Click();

protected:
    void imprimir() override;

private:
    void cargaPermisosEspeciales();
    bool m_flecha = false;
};

} // namespace kv::reports
