#pragma once
// The production listing's window (REP_PRODUCCCION) on the report frame. The production capture's
// print command opens it with its day in both date boxes. "Usar siempre el turno de nómina" is
// the option REP_ASIST it shares with the attendance analysis window.
#include "reports/frame/VentanaReporte.h"
#include "reports/hours/Produccion.h"

class nCheck;
class nLabel;

namespace kv::reports {

class REP_PRODUCCCION : public VentanaReporte {
    Q_OBJECT
public:
    explicit REP_PRODUCCCION(QWidget* parent = nullptr);
    nCheck* nCheck3 = nullptr;     // "Usar siempre el turno de nómina"
    nLabel* nLabel2 = nullptr;     // "Fecha:"
    nLabel* nlblSemana = nullptr;  // the current payroll period's name
    Produccion::Opciones opciones() const;

protected:
    void imprimir() override;
};

} // namespace kv::reports
