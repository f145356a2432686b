#pragma once
// Window of the vacation roster report: the roster of whole years or the blank roster sheet.
#include "reports/verification/VentanaVerificacion.h"

namespace kv::reports {

class REP_ROLESVAC : public VentanaVerificacion {
    Q_OBJECT
public:
    explicit REP_ROLESVAC(QWidget* parent = nullptr);
    // "Ignorar excluidos", "Imprimir formato vacío", "Ajustar 2 roles en el mismo año".
    std::vector<nCheck*> nChK2;

protected:
    void imprimir() override;
};

} // namespace kv::reports
