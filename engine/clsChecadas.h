#pragma once
// The punch processor: stages downloaded punch texts into [Checadas Temporales] and places
// each punch on the employee's day row (shift, work date, slot), then logs it in the raw punch
// log. Canteen punches count meals on the day row. Prepared once, then used for any number of
// staging and placement calls.
#include "core/Globales.h"
#include "core/ZonaHoraria.h"
#include "core/cAuditoria.h"
#include "engine/cHorario.h"
#include "engine/cParametrosMotor.h"
#include "engine/tCacheEmpDescansos.h"
#include "engine/tbCCtos.h"
#include "engine/tbPuestos.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <array>
#include <memory>
#include <utility>
#include <vector>

class nConnection;
namespace kv::engine {
class BloqueChecadas;
}

class clsChecadas {
public:
    clsChecadas();
    ~clsChecadas();

    bool m_bImportando = false;
    bool m_bProcesando = false;
    QObject* formaRecolecta = nullptr;
    long m_lContador = 0;
    long m_lTotal = 0;
    long m_lEmpComidas = 0;

    void Inicializa(Globales::LogBox* p_richText, int p_iOrigen);
    void InicializaRecolectar(Globales::LogBox* p_richText, int p_iOrigen);
    void InicializaReproceso();

    // Staging is per run: each Inicializa / InicializaRecolectar starts a run with its own key,
    // and a run reads and clears only the rows it staged, so several workstations can stage
    // and place at the same time.
    const QString& Corrida() const { return m_sCorrida; }
    // The run's staged rows, ordered by employee and punch (EMPCVE, CHECADA, ENTRADASALIDA, CCTODEPTO).
    QString sqlEtapa() const;
    // Deletes the run's staged rows.
    bool LimpiaEtapa();
    // A file import, and on PostgreSQL a clock's buffer, stage their rows several to a statement:
    // held rows are written when enough are held and at VaciaEtapa, which the caller runs before
    // each commit and before the rows are read back. False when a write failed (reported).
    void EtapaPorLotes(bool activa);
    bool VaciaEtapa();
    // A reprocessing import from this date: a punch already in the raw log and placed on an
    // earlier day is a repeat and keeps its log row; a later one is placed again.
    void ReprocesoDesde(const QDate& d) { m_dtReproceso = d; }

    bool AgregarChecadas(const QString& p_sCad, bool p_bImportando, bool p_bSoloFormatoExterno, bool p_bCsv,
                         const QDateTime& p_dtInicio, bool p_bBioStar);
    // One line of a comma-separated punch file, read whole: field 1 the employee, digits only as
    // a clock writes them (blanks only around them), a number above 0; field 4 the day (and, for
    // BioStar, the time); other than BioStar, fields 6 to 9 each empty or a time. A line with
    // anything else there ("1 0", "25a", "6E4", "+7", "8 :00"), or separated by semicolons, is
    // not read at all, so that it cannot put a punch on another employee or at another time:
    // false, with the cause in motivo, and the file import names it.
    struct LineaCsv {
        long empleado = 0;
        QDate dia;
        QList<QDateTime> checadas; // the line's punches, in the order of its fields
        QString evento;            // field 2: BioStar's event
        QString motivo;            // why the line was not read, in a few words
    };
    static bool leeLineaCsv(const QString& linea, bool bioStar, LineaCsv& l);
    // A line of the special comma-separated layout (AgregarChecadasVORDA), read the same way: the
    // employee in field 1, the day in field 6, fields 2 to 5 each empty or up to four digits HHMM
    // of a real time (hours 00-23, minutes 00-59).
    static bool leeLineaVorda(const QString& linea, LineaCsv& l);
    // A punch record of 23 ASCII digits (EEEEEEEEddMMyyHHmmssTC0), or a clock's line
    // time="YYYY-MM-DD hh:mm:ss" id="N" as the clock writes it (quotes included, other attributes
    // after it allowed). A time outside 00:00:00-23:59:59, a date that is none in a time= line, or
    // an id of anything but digits is not read at all: false, with the cause in motivo.
    struct Registro {
        long empleado = 0;
        QDateTime t;
        int entradaSalida = 0;
        bool comedor = false;
        QString motivo;
    };
    static bool leeRegistro(QStringView texto, Registro& r);
    static bool leeLineaTime(QStringView linea, Registro& r);
    // What a file import read once with the readers above, staged as AgregarChecadas stages it;
    // texto is the record as written, for the log.
    void AgregarLeida(const LineaCsv& l, bool bioStar);
    void AgregarLeido(const Registro& r, QStringView texto);
    // One line of a clock's USB export, read whole: leading blanks, an employee number of 1 to 9
    // digits, one blank or TAB, "YYYY-MM-DD hh:mm:ss" (a real date and time), then anything. A
    // line of any other shape is not read at all, so that it cannot put a punch on another
    // employee or at another time; the caller counts and names it.
    enum class LineaUSB {
        Vacia,        // blank: nothing to read
        Tomada,       // staged, or placed as a canteen punch
        Anterior,     // dated before the first date asked for: passed over
        NoValida,     // not of the layout
        EmpleadoCero, // of the layout, but the employee number reads 0
    };
    LineaUSB AgregarChecadasUSB(const QString& p_sCad, const QString& p_sCcto, const QDateTime& p_dtFechaInicio, bool p_bComedor);
    bool AgregarChecadasVORDA(const QString& p_sCad, const QString& p_sCcto, bool p_bCsv);

    void Inserta_Checada(long p_lEmpcve, const QDateTime& p_dtCheck, bool p_bForzaEntrada, int p_iEntSalida,
                         const QString& p_sCCTODEP, bool p_bNoValidarAud, bool p_bNoAgregarNoexistentes,
                         bool p_bImportandoArchivo, bool p_bReproceso, int p_iTurnoATomar);
    // What became of the last punch given to Inserta_Checada: placed on its working day, or
    // refused, with the reason in a few words ("" when only the error reporter or the log knows).
    bool UltimaColocada() const { return m_colocada; }
    const QString& UltimoRechazo() const { return m_rechazo; }
    // Canteen punches stored as meals on their day rows since the object was made.
    long ComidasRegistradas() const { return m_iComidas; }
    // A bulk placement's block: the punches (staged number, date-time) placed next inside one
    // transaction. Each employee's row, day rows and punch log are read once for the block and
    // kept current in memory; TerminaBloque when the block's transaction has ended.
    void IniciaBloque(const std::vector<std::pair<long, QDateTime>>& checadas);
    void TerminaBloque();
    // A write of the block failed: the block must be rolled back whole.
    bool BloqueFallido() const;
    void Inserta_ChecadaComedor(long p_lTrab, const QDateTime& p_dtFecha, bool p_bNoValidarAut);

    QDateTime restaMinutos(const QDateTime& t, int m) const;
    void BuscarTurno(bool p_bEntradaAct, const QDateTime& p_dtHora, const QString& p_sTurnos, int& IDTURNO);
    QDate ProcessDayNew(long emp, const QDateTime& T, int ccto, int depto, int puesto, int turnoNoUsado,
                        bool turnoEmpleado, int& turno, const QString& mascara);
    int revisarHorarios(const QDateTime& T, int turno, const QDate& fechaRecibida, int e1, int s2, int e2, int s1,
                        bool descanso, int noUsado, bool flotante);

    // Outside worker status (edition 15) and the customer punch export.
    bool ActualizaExterna(int tipo, long empleado, QString& sql, long& afectadas);
    void ProcesaArchivoMorvane(const QString& p_sCad);

    cParametrosMotor& parametros() { return m_par; }
    cHorario& horario() { return *m_horario; }
    const QDate& fechaTrabajo() const { return m_fechaTrabajo; }
    bool siguienteDia() const { return m_bSiguiente; }
    // The key of the clock being collected, written into the customer export.
    int m_iRelojClave = 0;
    // Outside worker database (for tests and the settings window: a connection text to use).
    bool sincronizaExterna() const { return m_bSincroniza; }

private:
    // Ends the punch's own transaction, if it has one (committed; a failure is reported).
    void cierraTransaccion();
    bool m_transaccionPropia = false;
    // PostgreSQL: the punch's own transaction begins together with the employee's lock.
    bool m_empiezaConBloqueo = false;
    void colocaChecada(long p_lEmpcve, const QDateTime& p_dtCheck, bool p_bForzaEntrada, int p_iEntSalida,
                       const QString& p_sCCTODEP, bool p_bNoValidarAud, bool p_bNoAgregarNoexistentes,
                       bool p_bImportandoArchivo, bool p_bReproceso, int p_iTurnoATomar);
    void crearServicios();
    void log(const QString& texto, int estilo = 0);
    void rechaza(const QString& motivo);
    bool m_colocada = false;
    QString m_rechazo;
    void stage(long emp, const QDateTime& t, int entSalida, const QString& cctoDepto);
    struct Etapa {
        long emp;
        QDateTime t;
        int entSalida;
        QString cctoDepto;
    };
    std::vector<Etapa> m_etapa; // rows held for one multi-row insert
    bool m_etapaPorLotes = false;
    bool leerContador();
    QString textoFecha(const QDateTime& t) const;
    bool abrirExterna();
    struct Colocacion;
    void colocar(Colocacion& c);

    void nuevaCorrida();
    // Runs of this workstation whose processor is gone (and rows staged without a run key).
    QStringList corridasAbandonadas();
    // Serialises the placements of one employee (or card) across workstations (PostgreSQL). When
    // the lock would begin the punch's own transaction and conLectura is given, the lock is left
    // there for the caller to begin the transaction with it and its first read.
    bool bloqueaEmpleado(long numero, bool porEmpleado, QString* conLectura = nullptr);

    QString m_sCorrida;
    QDate m_dtReproceso;
    std::unique_ptr<kv::engine::BloqueChecadas> m_bloque;
    cParametrosMotor m_par;
    Globales::LogBox* m_log = nullptr;
    int m_iOrigen = 0;
    bool m_bSincroniza = false;
    QString m_sConexionExterna;
    std::unique_ptr<nConnection> m_externa;
    std::unique_ptr<cHorario> m_horario;
    std::unique_ptr<tbCCtos> m_cctos;
    std::unique_ptr<tbPuestos> m_puestos;
    std::unique_ptr<tCacheEmpDescansos> m_descansos;
    std::unique_ptr<cAuditoria> m_auditoria;
    long m_iComidas = 0; // canteen punches counted
    QDate m_fechaTrabajo;
    kv::DiasLocales m_dias; // local times of the dates placed on
    QString m_mascara;                 // the shift mask of the last three shifts asked
    std::array<int, 3> m_mascaraTurnos{};
    bool m_bSiguiente = false;
};
