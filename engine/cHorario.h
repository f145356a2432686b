#pragma once
// The shift model of the attendance engine: the whole shift catalogue held in memory, each
// weekday's four scheduled times, and the evaluation of a day (lateness, hours, completeness,
// overtime). Times of day are handled as seconds since midnight; punches come in their stored
// form (HHMM * 10 + 1) or as HHMM where an operation says so.
#include "engine/cParametrosMotor.h"
#include "engine/tCacheCatPermisos.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <array>
#include <unordered_map>
#include <vector>

class cHorario {
public:
    cHorario();
    ~cHorario();

    // One shift of the catalogue as the evaluation reads it.
    struct Turno {
        bool existe = false;
        QString nombre;
        int tolerancia = 0, toleranciaComida = 0;
        QString dias; // the seven weekday columns joined, each followed by "|"
        std::array<std::array<int, 4>, 7> horario{}; // HHMM per weekday and slot
        double topeExtras = 0;
        std::array<double, 7> horasPago{}, horasxDia{};
        bool abierto = false, abiertoComida = false, retComida = false, entDomLunes = false;
        bool rangoDomLunes = false;
        int rangoDomLunesSeg = 0;
        int minComida = 0, turnoCambia = 0;
        bool ultimaChecada = false, retAnticipado = false, retAnticipado2 = false;
        int retTolerancia = 0, retTolerancia2 = 0;
        int tol2Minutos = 0, tol2Veces = 0;
        bool ignoraComida = false, incompletoConInvalidas = false, noRecuperaEnSalidaAnticipada = false;
        int retardoMayor = 0, tipoTurno = 0;
        QString opcDias;
        bool entradaNextDay = false, salidaNextDay = false;
        // Each weekday as ObtenerHorario reads it, worked out with the catalogue: the four times,
        // whether it has a schedule, and whether it runs without a meal break.
        struct Dia {
            std::array<int, 4> programado{};
            bool hay = false, corrido = true;
        };
        std::array<Dia, 7> semana{};
    };

    // Settings used by the evaluation (taken at creation; Inicializa takes them again).
    cParametrosMotor& parametros() { return m_par; }

    double TopeHrasExtras(int turno);
    void Inicializa();
    // A day's worked hours as getHorasXDia(turno, dia, -1, punches, permiso, true) and
    // getHorasXDia(turno, dia, -1, punches, permiso) give them, the day worked out once where the two
    // agree up to the scheduled hours' cap.
    struct HorasDia {
        int turno = 0, dia = 0;
        std::array<int, 4> checadas{};
        double totales = 0, pagadas = 0;
        bool paraExtras = false; // totales is also what an overtime evaluation of these punches works out
    };
    HorasDia horasTrabajadas(int turno, int dia, int ent1, int sal1, int ent2, int sal2, int permiso);
    // horas: the same day's hours from horasTrabajadas, taken instead of working them out again.
    double CalculaHorasExtras(int p_pnTurno, int p_ipnDia, int p_ipnEnt1, int p_ipnSal1, int p_ipnEnt2, int p_ipnSal2,
                              bool p_bValidarRHorasExtras, const QDate& p_dtFecha, int p_bConsideraEntAnt,
                              int p_iMinutosTopeAnt, int* p_iMinutosEntAnt, long p_lEmpleado, bool p_Modificado,
                              const HorasDia* horas = nullptr);
    int ComidaDelTutno(int turno, int dia);
    bool esHorarioCorrido(int turno, int dia);
    bool getExepcion(const QDateTime& p_dtHora, int p_iDia, int p_lTurno, QString& p_sMsg, int p_Horario,
                     const QDate& p_dtProcess, int& p_iMinutosTarde);
    double getHorasXDia(int p_pnTurno, int p_ipnDia, int p_bpnMandaHoras, int p_ipnEnt1, int p_ipnSal1, int p_ipnEnt2,
                        int p_ipnSal2, int p_iPermiso = 0, bool p_bp_CalcularHorasTotales = false,
                        bool p_bTomarHorasTurno = false, int p_iMins = 0, bool* p_bDiaIncompleto = nullptr,
                        const QDate& p_dtFecha = QDate(), long p_lTrab = 0, bool p_bTomarEntAnt = false,
                        bool p_bParaHorasExtras = false);
    QString Nombre(int turno) const;
    void Leer(int turno = 0);
    // Scheduled time (seconds since midnight) of a slot: 1 entry, 2 exit, 3 meal start, 4 meal end.
    int ObtenerHorario(int dia, int turno, int slot, bool& horario);
    bool ValidaRetardo(int p_iEnt1, int p_iEnt2, int p_ipnDia, int p_pnTurno, int& p_ipnBaseRecuperacion, int p_iSal1,
                       int p_iSal2, bool p_bRecupRetardos, int& p_iMinutosTarde, int p_iPermiso, long p_lEmpleado,
                       const QDate& p_dtFecha, bool& p_bDobleRetardo, int& p_iRetardosPorDia,
                       QString* p_vTipoRetardos, int& p_iTolerancia2Contador, int p_iPermisoEsp,
                       int& p_iRetSaliTemprano, bool p_bParaHorasExtras, int* minutosTipo = nullptr);
    // Short form: minutes late of a day (0 when not late), punches as HHMM.
    int minutosTarde(int turno, int dia, int ent1, int sal1, int ent2, int sal2, int permiso = 0,
                     bool paraHorasExtras = false);
    QString OpcionDias(int turno);
    bool HorarioAbierto(int turno);
    bool HorarioAbiertoComida(int turno);
    bool EntradaDomingoLunes(int turno);
    bool EntradaNextDay(int turno);
    bool SalidaNextDay(int turno);
    int TurnoOpcional(int turno);
    int ComidaMinutos(int turno);
    bool RangoDomingoLunes(int turno, int& hora) const;
    int RetardoMayor(int turno) const;
    bool UltimaChecada(int turno) const;
    bool IgnoraComida(int turno) const;
    bool NoRecuperaEnSalidaAnticipada(int turno) const;
    bool IncompletoConInvalidas(int turno) const;
    bool DiaCompleto(int p_pnTurno, int p_ipnDia, int p_bpnMandaHoras, int p_ipnEnt1, int p_ipnSal1, int p_ipnEnt2,
                     int p_ipnSal2, int p_iPermiso, bool p_bp_CalcularHorasTotales, bool p_bTomarHorasTurno, int p_iMins,
                     int p_iContadorRetardos, const QDate& p_dtFecha, long p_lTrab);
    int ToleranciaSegunda(int turno);
    int ToleranciaSegundaNVeces(int turno);
    int TipoTurno(int turno);
    bool RetardoJustificado(long p_lEmpleado, const QDate& p_dtFecha);
    double getHorasExtrasPPM(const QDate& p_dtFecha, long p_lEmpleado, const QDateTime& p_dtSalida);

    // The cached record of a shift (an empty one for a key not in the catalogue).
    const Turno& turno(int clave);
    int horaQueCruzaDia(int turno, int dia);
    // Among the shifts marked "S" in the mask (position k = shift k), the one whose scheduled
    // entry is nearest to the punch within the early-arrival allowance; 0 when none has a
    // schedule that weekday.
    int turnoMasCercano(const QDateTime& hora, const QString& mascara);
    bool cargado() const { return m_cargado; }

    // Time helpers shared by the engine.
    static int hhmmSeg(int hhmm) { return (hhmm / 100) * 3600 + (hhmm % 100) * 60; }
    // A time as a shift stores it, read as HHMM: its leading number ("800", "0800") or hours and
    // minutes ("8:00"); an empty or unreadable text reads 0, leido tells which.
    static int hhmmGuardado(const QString& texto, bool* leido = nullptr);
    static int minutos(int a, int b); // minute boundaries from a to b
    // Minutes from clock time a to clock time b (seconds of the day): an end before the start
    // lies on the next day (22:00 to 02:00 is 240).
    static int minutosReloj(int a, int b);

private:
    // getHorasXDia itself; the schedule-only days are kept in m_horasProgramadas.
    double horasDelDia(int turno, int dia, int modo, int ent1, int sal1, int ent2, int sal2, int permiso, bool totales,
                       bool horasTurno, int minutosComida, bool* diaIncompleto, const QDate& fecha, long trab, bool entAnt,
                       bool paraExtras, double* sinTotales);
    void Localizar(int turno);
    int getHora(int dia, int slot) const;
    const Turno& actual() const;

    cParametrosMotor m_par;
    tCacheCatPermisos m_permisos;
    std::vector<Turno> m_turnos; // index = key, 0..999
    bool m_cargado = false;
    int m_turnoActual = 0;
    // The four times of the day being evaluated: entry, exit, meal start, meal end.
    int m_E = 0, m_S = 0, m_CS = 0, m_CE = 0;
    // Scheduled hours of a day without punches, by shift, weekday, meal minutes, paid hours' option
    // and overtime setting; dropped whenever the catalogue is read again.
    std::unordered_map<quint64, double> m_horasProgramadas;
};
