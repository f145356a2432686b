#pragma once
// The simple overtime grid: only the employees whose day row already carries authorised hours,
// entered, changed or withdrawn directly.
#include "attendance/PRO_HORASEXTRASAUT.h"

class PRO_AUTHORAS : public PRO_HORASEXTRASAUT {
    Q_OBJECT
public:
    enum ColSimple { ColSEmpleado = 1, ColSNombre, ColSHoras, ColSUsuario, ColSMotivo, ColSMotivoClave };
    explicit PRO_AUTHORAS(QWidget* parent = nullptr);

    void refill(const QDate& fecha) override;
    bool Grabar() override;
    void borrarRegistros(const QDate& fecha, long empleado) override;
    bool Reporte() override;
    void validarFecha(const QDate& fecha) override;
};
