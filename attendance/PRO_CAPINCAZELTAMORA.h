#pragma once
// The incapacity capture of edition 751: its own kinds, comment and document columns, the
// consistency check of incapacities against day rows, deletions guarded by the approver's key,
// and no push to the payroll database.
#include "attendance/PRO_CAPINCA.h"

class PRO_CAPINCAZELTAMORA : public PRO_CAPINCA {
    Q_OBJECT
public:
    explicit PRO_CAPINCAZELTAMORA(QWidget* parent = nullptr);

    nButton* nButton2 = nullptr; // "Verificar"
    nLabel* lblUsuario = nullptr;
    // The consistency report; false when it could not be made.
    bool Verificar();

protected:
    bool autorizaBorrado() override;
    // The days of the saved incapacity that collide with other incidences.
    void afterGrabar(const Incapacidades::Fila& f) override;
};
