/*
 * Prepares a database in which incapacities can be saved and deleted, and reads back what those
 * operations leave behind. SetUp connects the shared module to the test connection and opens the
 * session user, and TearDown undoes both so that no state reaches the next test. Tests build a row
 * with nueva and pass it to grabar, or write one directly with guardada, then compare the day
 * marks and audit kinds as short lists. A trigger can make one table refuse an employee's rows, to
 * test a save that fails midway.
 */
#pragma once
// Fixture of the incapacity tests: a company database with the incapacities' tables, session
// user 1 and the active employees 7 and 8 (payroll type 1001).
#include "HorasFixture.h"

#include "attendance/Incapacidades.h"
#include "attendance/RegistroAttendance.h"
#include "controls/NewModule.h"
#include "engine/DiasConflicto.h"
#include "core/Registro.h"
#include "core/RegistroCore.h"
#include "core/RutinasAsistencia.h"
#include "core/tUsuarios.h"
#include "personnel/RegistroPersonnel.h"

// Its own namespace: other suites of this program name a Fila of their own.
namespace kvinc {

using namespace kvtest;
using Incapacidades::Entrada;
using Incapacidades::Fila;
using Incapacidades::Opciones;
using Incapacidades::Periodo;
using Incapacidades::Aviso;
using Incapacidades::tipos;
using Incapacidades::tiposZeltamora;
using Incapacidades::secuelas;
using Incapacidades::BuscarTipoInc;
using Incapacidades::RegresaIndex;
using Incapacidades::Secuela;
using Incapacidades::CONTROL;
using Incapacidades::RegresaIndexSecuela;
using Incapacidades::RegresaIndexControl;
using Incapacidades::LlenarListaControl;
using Incapacidades::secuelaHabilitada;
using Incapacidades::controlHabilitado;
using Incapacidades::claveControl;
using Incapacidades::tipoNomina;
using Incapacidades::date2Num;
using Incapacidades::validaInicio;
using Incapacidades::validaDias;
using Incapacidades::validaSerie;
using Incapacidades::grabar;
using Incapacidades::borrar;
using Incapacidades::requiereClave;
using Incapacidades::claveAutorizada;
using Incapacidades::verificaConsistencia;

// A company database with the incapacities' tables, a session user and two employees.
class IncapacidadTest : public kvtest::HorasTest {
protected:
    // The Registro is local and gone on return, so what lasts is what the registrar calls leave
    // elsewhere, such as the dialog that TearDown removes.
    void registerSchema() override
    {
        HorasTest::registerSchema();
        kv::Registro r;
        kv::core::registrar(r);
        kv::personnel::registrar(r);
        kv::attendance::registrar(r);
    }
    void SetUp() override
    {
        HorasTest::SetUp();
        // A skip in the base SetUp returns only from that function, so it has to be checked here
        // before the connection is used.
        if (IsSkipped()) return;
        // Set before the user is opened, and cleared in TearDown, because this shared pointer
        // would otherwise outlive the fixture's connection.
        NewModule::shared().gCnn = &cnn();
        usuariosConDerechos(cnn());
        ASSERT_TRUE(Usuario().USUARIO_OPEN(1));
        empleado(7);
        empleado(8);
    }
    // GoogleTest calls this even when SetUp was skipped or failed. The shared state is reset
    // before the base class takes down its own.
    void TearDown() override
    {
        Usuario().USUARIO_CLOSE();
        NewModule::shared().gCnn = nullptr;
        // The area's registration installs the colliding-days dialog; other suites expect none.
        DiasConflicto::setPresentador({});
        HorasTest::TearDown();
    }
    // All dates of these tests fall in March 2024, so a day number is enough; d(12) is 12 March.
    static QDate d(int dia) { return QDate(2024, 3, dia); }
    // A new row as the window commits it.
    static Fila nueva(const QDate& captura, const QDate& inicio, double dias, int tipo = 3)
    {
        Fila f;
        f.captura = captura;
        f.inicio = inicio;
        f.dias = dias;
        f.tipo = tipo;
        f.textoTipo = BuscarTipoInc(tipo);
        f.nomina = 1001;
        // Rows built here share one series number. Saving several of them works because the
        // duplicate check is validaSerie, which the tests call apart from grabar.
        f.serie = QStringLiteral("AB123");
        // Raises the change flags as for a row where everything was just typed; a successful save
        // lowers them again.
        f.cTipo = f.cSecuela = f.cControl = f.cInicio = f.cDias = f.cSerie = true;
        return f;
    }
    // Day marks from..to as "inc/pay" per day; "-" for a day without day row.
    QStringList marcas(long emp, int de, int a)
    {
        QStringList out;
        for (int i = de; i <= a; ++i) {
            // One query per day, so that a day without a row still takes its place in the list and
            // the result lines up with the dates.
            nRecordset rs = cnn().open(QStringLiteral("SELECT Reg_esInc, Reg_PagarIncapacidad FROM [REGISTRO MOVIMIENTOS] WHERE "
                                                      "REG_EMPCVE = ? AND REG_FCH = ?"),
                                       {qlonglong(emp), d(i)});
            out << (rs.eof() ? QStringLiteral("-")
                             : QStringLiteral("%1/%2").arg(rs.toLong(QStringLiteral("Reg_esInc"))).arg(rs.toLong(QStringLiteral("Reg_PagarIncapacidad"))));
        }
        return out;
    }
    // A stored incapacity written by another program (no marks).
    void guardada(long emp, const QDate& cap, const QDate& ini, double dias, const QString& serie = QString())
    {
        // The end date is inclusive, as in a saved row: 2 days from 2 March end on the 3rd. A
        // negative result counts as failure, and the fatal assertion leaves only this helper, not
        // the calling test.
        ASSERT_GE(cnn().execute(QStringLiteral("INSERT INTO [REGISTRO VACACIONES] (REG_EMPCVE, REG_FECHA, REG_FECHAAPLI, REG_TIPOMOVTO, "
                                               "REG_DIAS, REG_FECHAFIN, REG_SERIE) VALUES (?, ?, ?, 1, ?, ?, ?)"),
                                {qlonglong(emp), cap, ini, dias, ini.addDays(qint64(dias) - 1), serie}),
                  0)
            << cnn().lastError().description.toStdString();
    }
    // From now on the table refuses new rows whose column holds the value.
    void rechaza(const QString& tabla, const QString& columna, long valor)
    {
        // The name joins column and value, as in rechaza_aud_empcve_7, so each pair can be used
        // once per database.
        const QString n = QStringLiteral("rechaza_%1_%2").arg(columna.toLower()).arg(valor);
        if (db().engine() == Engine::Sqlite) {
            // ABORT makes the INSERT fail with an error, which the code under test sees as a
            // failed write.
            exec(QStringLiteral("CREATE TRIGGER %1 BEFORE INSERT ON [%2] WHEN NEW.%3 = %4 BEGIN SELECT RAISE(ABORT, 'rechazado'); END")
                     .arg(n, tabla, columna).arg(valor));
        } else {
            // PostgreSQL needs a function behind the trigger. RETURN NEW lets the other rows
            // through; returning null would drop them silently.
            exec(QStringLiteral("CREATE FUNCTION %1() RETURNS trigger AS $$ BEGIN IF NEW.%2 = %3 THEN RAISE EXCEPTION 'rechazado'; END IF; "
                                "RETURN NEW; END $$ LANGUAGE plpgsql")
                     .arg(n, columna.toLower()).arg(valor));
            // The quoted table name is lower-cased because PostgreSQL takes quoted names letter
            // for letter.
            exec(QStringLiteral("CREATE TRIGGER %1 BEFORE INSERT ON \"%2\" FOR EACH ROW EXECUTE FUNCTION %1()").arg(n, tabla.toLower()));
        }
    }
    void diaCero(long emp, int dia)
    {
        // Writes just the key columns, leaving the marks for the save to set.
        ASSERT_GE(cnn().execute(QStringLiteral("INSERT INTO [REGISTRO MOVIMIENTOS] (REG_FCH, REG_EMPCVE) VALUES (?, ?)"), {d(dia), qlonglong(emp)}),
                  0);
    }
    QList<int> auditoria(long emp)
    {
        QList<int> out;
        // Sorted by date and then by kind, so entries with the same date come out by number and
        // not in the order they were written.
        nRecordset rs = cnn().open(QStringLiteral("SELECT AUD_TIPOMOV FROM [MOVIMIENTOS AUDITORIA] WHERE AUD_EMPCVE = ? ORDER BY AUD_FECHA, AUD_TIPOMOV"),
                                   {qlonglong(emp)});
        for (; !rs.eof(); rs.moveNext()) out << int(rs.toLong(QStringLiteral("AUD_TIPOMOV")));
        return out;
    }
};

} // namespace kvinc
