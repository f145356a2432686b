#pragma once
// The lock by accumulated lateness as a time-clock screen applies it to a late entry: the
// period of the punch, the count on the employee row, the refusal of a locked employee.
// Window-free; the screen shows `mensaje` (red message), `aviso` (red observation) and, for a
// counted late arrival, `observacion` in place of the lateness text.
#include "engine/PeriodosBloqueo.h"

#include <QDateTime>

namespace kv::devices {

class BloqueoTerminal {
public:
    // Reloads filters and periods when the settings were saved (BLOQMODIF "1") or when forced.
    // A blank stored entry keeps the period already held.
    void verificaFiltrosBloqueo(bool forzar);
    // Resets the employee's count when the last counted late arrival lies outside the period of
    // the punch date; the three values are updated in place.
    void ValidarPeriodo(const QDateTime& punch, QDateTime& retFecha, long emp, bool& bloqueo, int& num);
    // 0 the punch goes on (exempt, lock off, or counted), 1 locked and refused, -1 no period
    // holds the punch date and it is refused.
    int verificaBloqueo(long emp, long nomina, long ccto, long depto, long clase, long turno, int& num,
                        const QDateTime& punch, QDateTime& retFecha, int minutos, bool& bloqueo);

    // "La entrada se registró, con retardo de ..." for a count reached in a period.
    static QString textoRetardo(int minutos, int cuenta, const QDate& inicio, const QDate& fin);

    const PeriodosBloqueo& periodos() const { return m_periodos; }
    QString mensaje, aviso, observacion;

private:
    PeriodosBloqueo m_periodos; // every row empty until the first load
};

} // namespace kv::devices
