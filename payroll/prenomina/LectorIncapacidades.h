#pragma once
// Incapacity certificates ([REGISTRO VACACIONES], movement 1) and permits by whole days
// ([REGISTRO PERMISOS]) of a pre-payroll run: read once, ordered by employee, and spread over the
// run's days from the first flagged day row that each record covers. A day's permit is the one
// the listings read for it (permisoDelDia): a sanction is never paid as a permit.
#include "payroll/prenomina/AvisosPrenomina.h"
#include "payroll/prenomina/ConceptosPrenomina.h"
#include "payroll/prenomina/DiaPrenomina.h"
#include "payroll/prenomina/LectorIncidencias.h"

#include <QDate>
#include <QString>

#include <vector>

namespace kv::payroll {

struct AjustesIncapacidades {
    int icMater = 0, icRiesgo = 0, icEnfer3 = 0, icEnfer4 = 0, icAccTry = 0, icEnfPrf = 0, icInter = 0;
    bool cambioConcepto = false;  // CINC_CAMB 1: general illness from day 4 on its own concept
    bool septimoInterna = false;  // INC_SEPINT above 0: internal incapacities give no concept on rest days
    bool conceptos = true;        // INC_CAP
    int perSinGoce = 0, perConGoce = 0; // CPER_SGOSE, CPER_CGOSE
    bool permisosEnDescanso = false;    // PER_DESCAN "1"
    int edicion = 0;
    static AjustesIncapacidades leer();
};

struct RegistroDias {
    long empleado = 0;
    QDate inicio;
    int dias = 0;
    int tipo = 0;       // REG_TIPOINC for incapacities, REG_TIPOMOVTO for permits
    int control = 0;
    QString serie;
};

class LectorIncapacidades {
public:
    // Both tables up to the run's last day; of the certificates that start before the run only
    // each employee's latest is kept, the only one that can be the latest at a day of the run; of
    // the permits (kinds 1 and 2) those that reach into the run.
    bool cargar(const QDate& ini, const QDate& fin);

    // A new employee: the remembered days start again.
    void empleado(long e, int ccto, int depto, int puesto);
    // The day rows flagged as incapacity / day permit at date f (days numbered from primerDia).
    void LeerIncapacidades(const QDate& f, std::vector<DiaPrenomina>& dias, const QDate& primerDia,
                           const AjustesIncapacidades& aj, ConceptosPrenomina& conceptos, AvisosPrenomina& avisos);
    void LeerPermisos(const QDate& f, std::vector<DiaPrenomina>& dias, const QDate& primerDia, const AjustesIncapacidades& aj,
                      ConceptosPrenomina& conceptos, AvisosPrenomina& avisos);

    int IncapacidadesEnFestivo = 0;

private:
    const RegistroDias* ultimo(const std::vector<RegistroDias>& l, const CursorEmpleado& c, const QDate& f) const;
    const RegistroDias* permiso(const QDate& f) const;

    std::vector<RegistroDias> m_inc, m_per;
    CursorEmpleado m_cInc, m_cPer;
    long m_e = 0;
    int m_ccto = 0, m_depto = 0, m_puesto = 0;
    int m_ultimoInc = 0;
    std::vector<bool> m_perHechos; // the run's days a permit was read for

};

} // namespace kv::payroll
