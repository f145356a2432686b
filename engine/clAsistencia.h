#pragma once
// One employee's pay period, day by day, for the pre-payroll: punches, hours, lateness, rest,
// holiday and vacation marks, whether the employee was on the payroll, whether the day is covered
// (worked or justified) and whether it is an absence. Arrays are indexed from 0 = first day.
#include "engine/cHorario.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <vector>

class nRecordset;

class clAsistencia {
public:
    struct Dia {
        bool falta = false;
        QDate fecha;
        bool nomina = false;
        bool cubierto = false;
        int minutosTarde = 0;
        double horas = 0;
        double horasExtraAut = 0;
        int turno = 0;
        int checadas[4] = {0, 0, 0, 0};
        bool descanso = false, vacaciones = false, marcaDescanso = false, festivo = false;
    };

    void Inicializar(const QDate& p_dtFechaIni, const QDate& p_dtFechaFin);
    // rs: employees joined to their day rows of the period, ordered by NTRAB and REG_FCH, on the
    // employee's first row; it is moved past them.
    void ProcesarEmpleado(nRecordset& p_rsDatos, long p_lEmpcve, bool p_bMorvane);
    void GET_MOVTOS(const QString& p_sNIMSS_MOVTOS);

    std::vector<Dia> dias;

private:
    struct Incidencia {
        QDate fecha;
        int tipo;
    };
    void CargarIncidencias();
    QDate m_ini, m_fin;
    int m_n = 0;
    QHash<long, std::vector<Incidencia>> m_incidencias;
    cHorario m_horario;
};
