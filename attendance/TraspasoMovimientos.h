#pragma once
// Transfer of movements between dates: moves or copies the punches of the listed employees
// from a source date to a target date, or writes the shift's schedule into the target day when
// the source day has none. Each employee is one transaction: the target is never written
// without the source being cleared with it.
#include "attendance/CapturaMasiva.h"
#include "core/cAuditoria.h"
#include "engine/cHorario.h"

#include <QDate>
#include <QList>
#include <QStringList>

namespace TraspasoMovimientos {

struct Opciones {
    QDate origen;           // "Fecha entrada"
    QDate destino;          // "Fecha de salida"
    bool reemplazar = false; // write a target day that already holds punches
    bool conservar = false;  // "NO borrar movimiento de entrada"
    bool generar = false;    // a source day without punches gets the shift's schedule
};

struct Resultado {
    int copiados = 0;
    int generados = 0;
    int rechazados = 0; // target with punches and no Replace
    bool ok = true;
    bool cancelado = false;
};

// The employees of a CSV file within the user's rights (the leading number of each line);
// lines that are not such employees go to rechazados. False when the file was not read.
bool leerCsv(const QString& archivo, QList<CapturaMasiva::Empleado>* lista, QStringList* rechazados,
             const kv::FiltroEmpleados::Derechos& derechos = kv::FiltroEmpleados::Derechos::sesion());

class Proceso {
public:
    Resultado ProcesarMovimientos(const QList<CapturaMasiva::Empleado>& lista, const Opciones& op,
                                  const CapturaMasiva::Avance& avance = {});
    // The employees the transfer would copy or generate a day for, for the question asked before
    // it; -1 when a read failed (reported). causas: why the others would be left as they are (the
    // run's own notice for a destination day that holds punches).
    long contar(const QList<CapturaMasiva::Empleado>& lista, const Opciones& op, QStringList* causas = nullptr);
    // Clears the punches and canteen marks of one day row, with an audit row per cleared punch.
    bool BorraRelojMovs(long empleado, const QDate& fecha);

private:
    bool empleado(const CapturaMasiva::Empleado& e, const Opciones& op, bool& rechazado, bool& copiado, bool& generado);
    bool copiar(const CapturaMasiva::Empleado& e, const Opciones& op, bool& rechazado);
    bool generarDia(const CapturaMasiva::Empleado& e, const Opciones& op, bool& generado);
    cHorario m_horario;
    cAuditoria m_auditoria;
    QDateTime m_ahora;
    bool m_contando = false; // a count: each employee is weighed, nothing is written or told
    // What the count found keeps an employee unchanged (a cause each, until the next employee).
    enum class Sin { Nada, Destino, SinOrigen, Registro, SinHorario };
    Sin m_sin = Sin::Nada;
};

} // namespace TraspasoMovimientos
