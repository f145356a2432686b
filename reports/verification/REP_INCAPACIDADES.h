#pragma once
// Window of the incapacities verifier. Its date filter and "Usuarios" are kept per user.
#include "reports/verification/VentanaVerificacion.h"

namespace kv::reports {

class REP_INCAPACIDADES : public VentanaVerificacion {
    Q_OBJECT
public:
    explicit REP_INCAPACIDADES(QWidget* parent = nullptr);
    nText* filtroFecha = nullptr; // stxt(7)
    // Edition 751 only (null otherwise): the Word outputs, which exclude each other, and the
    // layout repeating the employee on each line.
    nCheck* nCheck2 = nullptr; // "Exportar formato Relación de incapacidades"
    nCheck* nCheck3 = nullptr; // "Exportar formato de oficio"
    nCheck* nCheck4 = nullptr; // "Repetir nombre c/registro."

protected:
    void imprimir() override;

private:
    void nCheck1_Click(int n);
};

} // namespace kv::reports
