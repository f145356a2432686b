#pragma once
// The time-clock screen: a workstation acting as a time clock. A person types an employee
// number (with card digits) or passes a card and Enter; the screen identifies them, places the
// punch in one of the four slots of the day row, writes the row and a raw audit row in one
// transaction, and shows the result until it resets. Time comes from terminal::ahora().
#include <QDate>
#include <QDateTime>
#include <QDialog>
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
namespace kv {
class ILectorHuellas;
}

namespace kv::devices {

class PRO_LECTRJ : public QDialog {
    Q_OBJECT
public:
    explicit PRO_LECTRJ(QWidget* parent = nullptr);
    ~PRO_LECTRJ() override;

    // The navigation engine's resize; the screen lays itself out.
    void resize(int, int) {}

    // Slot choice of a punch (0..4) from the stored slots (0 = empty); public for its tables.
    int revisarHorarios(const QDateTime& punch, int turno, const QDate& hoy, int E1, int S2, int E2, int S1,
                        bool descanso);
    // The missing-punch notes for lblObs2 (kinds 1 entry, 2 final exit, 3 meal exit, 4 return).
    static QString ImprimeObservaciones(int E1, int S1, int E2, int kind, bool corrido);

    // Fingerprints (BATCH_CAM 2 and 3): the first active person whose right- or left-hand
    // template matches a new capture, 0 when none, -1 when the capture failed; the check of
    // one employee's templates (0 match, 2 no match, 1 no templates, 255 capture failed).
    long BuscaHuella();
    long BuscaHuellaSA();
    int VerificarHuellas(const QString& fird, const QString& firi);
    bool HaceMatch(const QString& almacenada, const QString& capturada);

    void tmrSec_Timer();
    void tmr3sec_Timer();
    // Runs between reading the day row and writing it (another workstation, in tests).
    static void setAntesDeGrabar(std::function<void()> f);

    QLineEdit* stxtEmpleado;
    QLabel *lblNumTar, *slblEmpleado, *slblMensaje, *slblEntrada, *slblSalida, *lblObs, *lblObs2;
    QLabel *slblHora, *slblHora2, *lblfecha, *lblFechaS, *sFoto;
    QTimer *tmrSec, *tmr3sec;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

    // What a screen built on this one changes: its extra controls, its own wording, the
    // person's extra columns and the step before the repeat test.
    virtual void ReiniciaControles();
    virtual void presentaFoto(long empleado);
    virtual QString enPalabras(const QString& base) const { return base; }
    virtual void antesDeRepeticion(long) {}
    virtual void datosPersona(nRecordset&) {}
    // The club screen shows neither the exception text, the missing-punch notes nor "REGISTRO CORRECTO".
    virtual bool soloAcceso() const { return false; }
    static QString sinDiagonal(QString s);
    QString m_fotos;

private:
    void pasada();
    void MsgError(const QString& text);
    void ImprimeMensje(bool entrada, bool excepcion);
    static void PrintTime(QLabel* l, const QDateTime& t, const QColor& c);
    void RegresaFoco();
    bool dobleChecada(long clave, const QDateTime& now);
    void checar(long emp, const QDateTime& now, const QDate& hoy, bool inactivo, int ccto, int depto, int puesto,
                int turno, bool turnoEmpleado, const QString& diasDesc);
    bool grabar(bool insertar, long emp, const QDate& fechaRow, int slot, int valores[4], int turno, bool turnoMarcado,
                int ccto, int depto, const QDateTime& audFecha, int audHora, bool valido);
    static int segundos(const QDateTime& t);
    bool capturarHuella(QString& capturada);
    long buscarEn(const QString& sql, const QString& clave, const QString& rutina);
    void falloHuella(const QString& obs, const QString& msg);

    int m_ultimaTecla = 0, m_perdioFoco = 0;
    bool m_mostrado = false, m_chica = false, m_timerPermitido = false;
    QDate m_fechaActual, m_fechaTrabajo;
    QString m_excepcion;
    std::unique_ptr<cHorario> m_horario;
    std::unique_ptr<cAuditoria> m_auditoria;
    std::unique_ptr<tCacheEmpDescansos> m_descansos;
    std::unique_ptr<kv::ILectorHuellas> m_lector;
    std::unique_ptr<BloqueoTerminal> m_bloqueo;
    // The lock by accumulated lateness on a late entry; false when the entry is refused.
    bool aplicarBloqueo(long emp, int ccto, int depto, int turno, const QDateTime& now, int minTarde);
    bool m_huellaLista = false, m_porPoll = false;
};

} // namespace kv::devices
