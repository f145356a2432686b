#pragma once
// How many overtime hours a pre-payroll day carries into pay: the overtime the shift evaluator
// computed from the punches, the hours authorised on the day row, the company's cap, minimum and
// rest-day rule. The evaluator's figures come in; the day record's overtime fields go out.
#include "payroll/prenomina/DiaPrenomina.h"

#include <functional>

namespace kv::payroll {

struct AjustesHorasExtras {
    bool horasCapturadas = false; // HEX_HCAP 1: the authorised hours are the overtime
    bool topeAutomatico = false;  // IPHEAUT
    int minimoMinutos = 0;        // IPSUMARHE
    bool descansoAPagar = false;  // DES_CFG "H": rest-day overtime is paid as well
    bool traven = false;          // the installation whose early entries keep their authorisation
    bool edicion5 = false;
    bool avisoMasDe6 = true;      // warning kinds 5 and 14 selected
    bool avisoNoAutorizadas = true;
    // From the company settings and the open company.
    static AjustesHorasExtras leer();
};

// What the shift evaluator and the day row say about one day.
struct DatosHorasExtras {
    double calculadas = 0;         // overtime computed from the punches
    int minutosEntradaAnticipada = 0; // early-entry minutes counted in it
    double autorizadas = 0;        // REG_HEHORAS
    double tope = 0;               // the shift's cap
    int diaSemana = 1;             // 1 Monday .. 7 Sunday
    bool claseTipo1 = false;       // the labour class has employee type 1
    bool ignoraAutorizacion = false; // the employee is on the automatic-overtime filter
    QString motivo;
};

using AvisoDia = std::function<void(int tipo, const QString& texto)>;

// Fills HorasExtrasCalculadas, HorasExtrasAutorizadas, HorasExtras (to pay), HorasExtrasDescanso
// and MotivoHorasExtras of the day.
void EvaluaHorasExtras(const AjustesHorasExtras& a, const DatosHorasExtras& e, DiaPrenomina& d, const AvisoDia& aviso);

} // namespace kv::payroll
