#pragma once
// The time-clock screen: a workstation acting as a time clock. A person types an employee
// number (with card digits) or passes a card and Enter; the screen identifies them, places the
// punch in one of the four slots of the day row, writes the row and a raw audit row in one
// transaction, and shows the result until it resets. Time comes from terminal::ahora().
#include "devices/terminales/PantallaTerminal.h"

#include <QDate>
#include <QDateTime>
#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QTimer;
class cAuditoria;
class nRecordset;
class cHorario;
class tCacheEmpDescansos;
namespace kv::devices {
class BloqueoTerminal;
}

namespace kv::devices {

class PRO_LECTRJ : public PantallaTerminal {
    Q_OBJECT
public:
    explicit PRO_LECTRJ(QWidget* parent = nullptr);
    ~PRO_LECTRJ() override;

    // Slot choice of a punch (0..4) from the stored slots (0 = empty); public for its tables.
    int revisarHorarios(const QDateTime& punch, int turno, const QDate& hoy, int E1, int S2, int E2, int S1,
                        bool descanso);
    // The missing-punch notes for lblObs2 (kinds 1 entry, 2 final exit, 3 meal exit, 4 return).
    static QString ImprimeObservaciones(int E1, int S1, int E2, int kind, bool corrido);

    void tmrSec_Timer() override;
    // Runs between reading the day row and writing it (another workstation, in tests).
    static void setAntesDeGrabar(std::function<void()> f);

    QLabel *lblNumTar, *slblEmpleado, *slblMensaje, *slblEntrada, *slblSalida, *lblObs, *lblObs2, *sFoto;

protected:
    // What a screen built on this one changes: its extra controls, its own wording, the
    // person's extra columns and the step before the repeat test.
    void ReiniciaControles() override;
    virtual void presentaFoto(long empleado);
    virtual QString enPalabras(const QString& base) const { return base; }
    virtual void antesDeRepeticion(long) {}
    virtual void datosPersona(nRecordset&) {}
    // The club screen shows neither the exception text, the missing-punch notes nor "REGISTRO CORRECTO".
    virtual bool soloAcceso() const { return false; }
    // The designed screen: the person identified, a late entry (refused or not), whether a
    // stored final exit can be replaced and a long meal moves to the optional shift, whether
    // a finger may start a pass now, and the step after a stored punch was shown.
    virtual void alIdentificar() {}
    virtual void alRetardo(long, const QString&, int) {}
    virtual bool reemplazaSalidaFinal() const { return true; }
    virtual bool cambiaTurnoOpcional() const { return true; }
    virtual bool aceptaHuella() const { return true; }
    virtual void despuesDeChecar() {}
    std::unique_ptr<cHorario> m_horario;
    static QString sinDiagonal(QString s);

private:
    void pasada() override;
    void MsgError(const QString& text);
    void ImprimeMensje(bool entrada, bool excepcion);
    static void PrintTime(QLabel* l, const QDateTime& t, const QColor& c);
    bool dobleChecada(long clave, const QDateTime& now);
    void checar(long emp, const QDateTime& now, const QDate& hoy, bool inactivo, int ccto, int depto, int puesto,
                int turno, bool turnoEmpleado, const QString& diasDesc);
    bool grabar(bool insertar, long emp, const QDate& fechaRow, int slot, int valores[4], int turno, bool turnoMarcado,
                int ccto, int depto, const QDateTime& audFecha, int audHora, bool valido);
    void falloHuella(const QString& obs, const QString& msg);

    bool m_chica = false;
    QDate m_fechaTrabajo;
    QString m_excepcion;
    std::unique_ptr<cAuditoria> m_auditoria;
    std::unique_ptr<tCacheEmpDescansos> m_descansos;
    std::unique_ptr<BloqueoTerminal> m_bloqueo;
    // The lock by accumulated lateness on a late entry; false when the entry is refused.
    bool aplicarBloqueo(long emp, int ccto, int depto, int turno, const QDateTime& now, int minTarde);
    bool m_porPoll = false;
};

} // namespace kv::devices
