#pragma once
// Incapacities in the payroll companies' own databases: each saved incapacity is written to the
// payroll database's [NOMINA INCAPACIDADES] (with one process-log row when first written), each
// deleted one removed from it. A payroll company takes part only when its database is set in
// [CATALOGO EMPRESAS], its setting INC_CAPTURA is 1 and it holds the employee as active.
#include "personnel/EmpresasNomina.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QString>

class nConnection;

class IncapacidadesNomina {
public:
    enum Resultado { NoAplica, Escrito, Fallo };

    // Loads the payroll companies 1 to 99 of the catalogue; every capture state starts unread.
    bool CargarEmpresaNomina();
    // Pushes (borrar false) or removes (borrar true) one incapacity of the employee, keyed by
    // capture and start date. A failure is reported and never touches the company database.
    Resultado ActualizaIncapacidades(bool borrar, long empleado, long empresa, long nomina, const QDate& captura, double dias,
                                     const QDate& inicio, int control, int secuela, const QString& serie, int tipo,
                                     const QDateTime& modificado);
    // INC_CAPTURA of a payroll company as read in this object's life; -1 until read.
    int estadoCaptura(long empresa) const { return m_captura.value(empresa, -1); }
    // How many times a payroll database's INC_CAPTURA was read (tests).
    int lecturasCaptura() const { return m_lecturas; }

private:
    bool abrir(const kv::personnel::EmpresasNomina::Empresa& e, nConnection& c) const;
    bool escribir(nConnection& c, long empleado, long nomina, const QDate& captura, double dias, const QDate& inicio, int control,
                  int secuela, const QString& serie, int tipo, const QDateTime& modificado);
    bool quitar(nConnection& c, long empleado, const QDate& captura, const QDate& inicio);

    QHash<long, kv::personnel::EmpresasNomina::Empresa> m_empresas;
    QHash<long, int> m_captura;
    int m_lecturas = 0;
};
