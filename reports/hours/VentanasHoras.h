#pragma once
// The windows of the hours listings on the report frame: entries and exits (REP_ENTSALIDAS),
// overtime hours (REP_HEXTRAS) and authorised overtime (REP_HEXTAUT). Each turns its panel into
// its body's Opciones, runs the body and shows the cleaned selections again.
#include "reports/frame/VentanaReporte.h"
#include "reports/hours/HorasAutorizadas.h"
#include "reports/hours/ListadoHoras.h"
#include "reports/hours/SemanalExtras.h"

class nCheck;

namespace kv::reports {

// Box indexes beyond the common layout M.
namespace cajasHoras {
enum : int { Disponible2 = 13, Empresa = 16, Supervisor = 17 }; // entries and exits
enum : int { SupervisorHE = 8, NominaHE = 9, MotivoHE = 10, EmpresaHE = 11, AgrupadorHE = 13 }; // authorised overtime
} // namespace cajasHoras

// The panel of the two day-line listings: their shared boxes and checks; the variant adds its own.
class VentanaListadoHoras : public VentanaReporte {
    Q_OBJECT
public:
    nCheck* SinCheck = nullptr;  // "Imprimir renglones sin checada"
    nCheck* nCheck2 = nullptr;   // "Imprimir sólo los que no cumplen las horas del turno"
    nCheck* nCheck3 = nullptr;   // "Usar turno de nómina"
    nCheck* nCheck4 = nullptr;   // "No considerar la primer entrada anticipada"
    nCheck* nCheck5 = nullptr;   // "Imprimir promedio de horas trabajadas"
    nCheck* nCheck6 = nullptr;   // "Imprimir promedio de entrada y salida"
    nCheck* decimal = nullptr;   // "Formato decimal"
    nCheck* horas = nullptr;     // "Formato horas"
    // The options of the next run as the panel shows them.
    ListadoHoras::Opciones opciones() const;

protected:
    VentanaListadoHoras(ListadoHoras::Variante v, Definicion d);
    // The checks both windows have, then the loaded defaults (REP_ENTSAL, FDECIMAL).
    void checksComunes();
    void cargaComunes();
    virtual void aOpciones(ListadoHoras::Opciones&) const {}
    void imprimir() override;
    // Two checks that act as one choice.
    void grupo(nCheck* a, nCheck* b);

    ListadoHoras::Variante m_variante;
};

class REP_ENTSALIDAS : public VentanaListadoHoras {
    Q_OBJECT
public:
    explicit REP_ENTSALIDAS(QWidget* parent = nullptr);
    nCheck* detalle = nullptr;      // "Detalle"
    nCheck* soloErrores = nullptr;  // "Sólo errores"
    nCheck* nCheck1 = nullptr;      // "Imprimir formato recibo"
    nCheck* nCheck8 = nullptr;      // "Omitir empleados que no validan checador"
    nCheck* nCheck9 = nullptr;      // "Restar tiempo de checadas inválidas"
    nCheck* nCheck10 = nullptr;     // "Mostrar empleados con BAJA"
    nCheck* nCheck11 = nullptr;     // signatures per cost centre (order 3 only)
    nCheck* nCheck12 = nullptr;     // "Agregar total de horas extras por trabajador"
    nCheck* nCheck13 = nullptr;     // "Mostrar solo horas extras autorizadas"
    nCheck* nCheck14 = nullptr;     // meal punches not tested as errors

protected:
    void aOpciones(ListadoHoras::Opciones& o) const override;
};

class REP_HEXTRAS : public VentanaListadoHoras {
    Q_OBJECT
public:
    explicit REP_HEXTRAS(QWidget* parent = nullptr);
    nCheck* nCheck1 = nullptr; // "Salto de hoja"

protected:
    void aOpciones(ListadoHoras::Opciones& o) const override;
    void closeEvent(QCloseEvent* e) override;
};

class REP_HEXTAUT : public VentanaReporte {
    Q_OBJECT
public:
    explicit REP_HEXTAUT(QWidget* parent = nullptr);
    // "Empleado" / "Fecha" and "Tomar centro de costo del catálogo de empleados" are kept on the
    // panel as users know it (and for presets), but the listing does not depend on them: rows
    // always come in the chosen order and the cost centre always from the employee catalogue.
    nCheck* empleado = nullptr; // nChK2(0) "Empleado"
    nCheck* fecha = nullptr;    // nChK2(1) "Fecha"
    nCheck* nCheck1 = nullptr;  // "Tomar centro de costo del catálogo de empleados"
    nCheck* nCheck2 = nullptr; // "Salto de hoja por centro de costo" (the customer's only)
    nCheck* nCheck3 = nullptr; // "No mostrar horas no autorizadas"
    nCheck* nCheck4 = nullptr; // "Imprimir pie de página"
    HorasAutorizadas::Opciones opciones() const;

protected:
    void imprimir() override;
};

class REP_EXTRAS : public VentanaReporte {
    Q_OBJECT
public:
    explicit REP_EXTRAS(QWidget* parent = nullptr);
    nText* txtDia = nullptr;   // "Imprimir:" "Todos" / "Horas no autorizadas"
    nText* nText1 = nullptr;   // minimum interval in minutes
    nCheck* decimal = nullptr; // "Formato decimal"
    nCheck* horas = nullptr;   // "Formato horas"
    nCheck* nCheck2 = nullptr; // the special form
    nCheck* nCheck3 = nullptr; // "Imprimir formato Excel"
    SemanalExtras::Opciones opciones() const;

protected:
    void imprimir() override;
};

} // namespace kv::reports
