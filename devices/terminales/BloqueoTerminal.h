#pragma once
// The lock by accumulated lateness as a time-clock screen applies it to a late entry: the
// period of the punch, the count on the employee row, the refusal of a locked employee.
// Window-free; the screen shows `mensaje` (red message), `aviso` (red observation) and, for a
// counted late arrival (or one the lock could not judge), `observacion` in place of the
// lateness text.
#include "engine/PeriodosBloqueo.h"

#include <QDateTime>
#include <optional>

namespace kv::devices {

class BloqueoTerminal {
public:
    // Reloads filters and periods when the settings were saved (BLOQMODIF "1") or when forced.
    // A blank stored entry keeps the period already held.
    void verificaFiltrosBloqueo(bool forzar);
    // Resets the employee's count when the last counted late arrival lies outside the period of
    // the punch date; the three values are updated in place. A row another terminal reset or
    // counted meanwhile is not reset again: its values are read back instead.
    void ValidarPeriodo(const QDateTime& punch, QDateTime& retFecha, long emp, bool& bloqueo, int& num);
    // 0 the punch goes on (exempt, lock off, to be counted, or an exemption filter that is no
    // selection, named in `observacion`), 1 locked and refused, -1 no period
    // holds the punch date and it is refused. A late arrival to be counted waits for
    // cuentaRetardo, which the pass runs in the transaction that writes the punch.
    int verificaBloqueo(long emp, long nomina, long ccto, long depto, long clase, long turno, int num,
                        const QDateTime& punch, int minutos, bool bloqueo);
    // Counts the late arrival verificaBloqueo let through: the count is raised in the statement
    // (two terminals counting one employee both count), the lock set when it reaches the
    // period's maximum, and the observation built from the count stored. True when nothing was
    // waiting; false when a statement failed (the caller rolls its transaction back).
    bool cuentaRetardo();
    // Forgets what an earlier pass left: a late arrival waiting to be counted, the texts.
    void nuevaPasada();
    // The count and lock the last cuentaRetardo stored.
    int cuenta() const { return m_cuenta; }
    bool bloqueado() const { return m_bloqueado; }

    // "La entrada se registró, con retardo de ..." for a count reached in a period.
    static QString textoRetardo(int minutos, int cuenta, const QDate& inicio, const QDate& fin);

    const PeriodosBloqueo& periodos() const { return m_periodos; }
    QString mensaje, aviso, observacion;

private:
    PeriodosBloqueo m_periodos; // every row empty until the first load
    struct Pendiente {
        long emp = 0;
        QDateTime punch;
        int minutos = 0;
        PeriodosBloqueo::Periodo periodo;
    };
    std::optional<Pendiente> m_pendiente;
    int m_cuenta = 0;
    bool m_bloqueado = false;
};

} // namespace kv::devices
