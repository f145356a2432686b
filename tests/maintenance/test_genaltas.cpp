// The punch generator: punches drawn around 09:00 and 18:30 and placed by the attendance engine,
// the days it skips or clears, and the list of employees edited on the window.
#include "controls/nButton.h"
#include "controls/nGrid.h"
#include "controls/nNavigation.h"
#include "controls/nTabStrip.h"
#include "controls/nText.h"
#include "core/RutinasAsistencia.h"
#include "core/Sql.h"
#include "engine/RutinasAsistenciaMotor.h"
#include "engine/cParametrosMotor.h"
#include "maintenance/GeneraChecadas.h"
#include "maintenance/UT_GENALTAS.h"
#include "test_respaldo_esquema.h"
#include "tests/common/Teclea.h"
#include "tests/common/TestDb.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QTest>
#include <map>

using kv::maintenance::GeneraChecadas;

namespace {

class GenAltasTest : public kvtest::DbTest {
protected:
    void registerSchema() override { kvtest::registraTodasLasAreas(); }
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped()) return;
        cParametrosMotor p;
        p.ETANTICIP = 30;
        p.IC_TMINHRA = 10;
        cParametrosMotor::fijar(p);
        // One 09:00 to 18:30 shift every day: the placement, not the generator, skips weekends.
        exec("INSERT INTO [CATALOGO TURNOS] (Clave, Nombre, Lunes, Martes, Miercoles, Jueves, Viernes, Sabado, Domingo) VALUES "
             "(1, 'T1', '900|1830|0|0', '900|1830|0|0', '900|1830|0|0', '900|1830|0|0', '900|1830|0|0', '900|1830|0|0', "
             "'900|1830|0|0')");
        empleado(12, QDate(2020, 1, 6));
    }
    void TearDown() override
    {
        cParametrosMotor::olvidar();
        DbTest::TearDown();
    }
    void exec(const QString& sql) { ASSERT_GE(cnn().execute(sql), 0) << sql.toStdString(); }
    long contar(const QString& sql) { return long(cnn().scalar(sql).toLongLong()); }
    void empleado(long n, const QDate& alta, const QDate& baja = QDate())
    {
        exec(QStringLiteral("INSERT INTO [CATALOGO EMPLEADOS] (NTRAB, NNOM, NTURNO, NCCTO, NDEP, NVIGENTE, NEMPFECA%1) "
                            "VALUES (%2, 'EMPLEADO %2', 1, 1, 1, 1, %3%4)")
                 .arg(baja.isValid() ? QStringLiteral(", NEMPFECB") : QString())
                 .arg(n)
                 .arg(Sql::sqlDate(alta))
                 .arg(baja.isValid() ? QStringLiteral(", ") + Sql::sqlDate(baja) : QString()));
    }
    static GeneraChecadas::Fila fila(long n, int entAntes, int salAntes, int salDespues, const QDate& alta = QDate(2020, 1, 6),
                                     const QDate& baja = QDate())
    {
        GeneraChecadas::Fila f;
        f.ntrab = n;
        f.entAntes = entAntes;
        f.salAntes = salAntes;
        f.salDespues = salDespues;
        f.alta = alta;
        f.baja = baja;
        return f;
    }
    // The raw punches of an employee, by processing date.
    std::map<QDate, QList<QDateTime>> checadas(long emp)
    {
        std::map<QDate, QList<QDateTime>> out;
        nRecordset rs = cnn().open(QStringLiteral("SELECT Aud_Fecha, Aud_FechaProc FROM [MOVIMIENTOS AUDITORIA] WHERE Aud_EmpCve = ? "
                                                  "ORDER BY Aud_Fecha"),
                                   {qlonglong(emp)});
        for (; !rs.eof(); rs.moveNext()) out[rs.toDate(QStringLiteral("Aud_FechaProc"))] << rs.toDateTime(QStringLiteral("Aud_Fecha"));
        return out;
    }
    // First entry and last exit of the day row (stored punch form, HHMM * 10 + 1; -1 without a row).
    std::pair<long, long> dia(long emp, const QDate& d)
    {
        nRecordset rs = cnn().open(QStringLiteral("SELECT REG_ENTRADA1, REG_SALIDA2 FROM [REGISTRO MOVIMIENTOS] WHERE REG_EMPCVE = ? AND "
                                                  "REG_FCH = ") + Sql::sqlDate(d),
                                   {qlonglong(emp)});
        if (rs.eof()) return {-1, -1};
        return {long(rs.toLong(QStringLiteral("REG_ENTRADA1"))), long(rs.toLong(QStringLiteral("REG_SALIDA2")))};
    }
    const QDate lunes{2026, 3, 2};
};

TEST_P(GenAltasTest, UnaSemanaDesdeLaVentana)
{
    exec("INSERT INTO [EMPLEADOS GENERA] (NTRAB, ENTRADA_ANT, ENTRADA_DESPUES, ENTRADA_RET, SALIDA_ANTES, SALIDA_DESPUES, SALIDA_RET) "
         "VALUES (12, 15, 99, 0, 10, 10, 0)");
    UT_GENALTAS w;
    ASSERT_EQ(w.nGrid1->Rows(), 2); // the employee and the empty row for a new one
    EXPECT_EQ(w.nGrid1->TextMatrix(1, UT_GENALTAS::ColNombre).toString(), QStringLiteral("EMPLEADO 12"));
    EXPECT_EQ(w.nGrid1->TextMatrix(1, UT_GENALTAS::ColTurno).toString(), QStringLiteral("9:00 a 18:30"));
    EXPECT_EQ(w.nGrid1->TextMatrix(1, UT_GENALTAS::ColAlta).toDate(), QDate(2020, 1, 6));
    int pitidos = 0;
    w.generador().pitido = [&] { ++pitidos; };
    w.generador().semilla(7);
    w.ntext1[0]->setText(lunes);
    w.ntext1[1]->setText(lunes.addDays(6));
    emit w.nButton2->Click();
    EXPECT_EQ(boxes().prompts(), QStringList{QStringLiteral("terminado")});
    EXPECT_EQ(pitidos, 1); // the empty last row
    EXPECT_EQ(RutinasAsistencia::RegisterGet(QStringLiteral("GEN_ALTASI")), QStringLiteral("02/03/2026"));
    EXPECT_EQ(RutinasAsistencia::RegisterGet(QStringLiteral("GEN_ALTASF")), QStringLiteral("08/03/2026"));
    // The next opening offers the same range.
    UT_GENALTAS otra;
    EXPECT_EQ(otra.ntext1[0]->Text().toDate(), lunes);
    EXPECT_EQ(otra.ntext1[1]->Text().toDate(), lunes.addDays(6));

    const auto log = checadas(12);
    for (int i = 0; i < 7; ++i) {
        const QDate d = lunes.addDays(i);
        if (i >= 5) {
            EXPECT_EQ(log.count(d), 0u) << "weekend " << i;
            EXPECT_EQ(dia(12, d).first, -1) << "weekend " << i;
            continue;
        }
        ASSERT_EQ(log.count(d), 1u) << i;
        const QList<QDateTime>& p = log.at(d);
        ASSERT_GE(p.size(), 2) << i;
        ASSERT_LE(p.size(), 3) << i;
        // With 15 minutes before: entries from 08:46 to 09:21; exits within 18:20 to 18:40, with seconds.
        EXPECT_GE(p[0].time(), QTime(8, 46)) << i;
        EXPECT_LE(p[0].time(), QTime(9, 21)) << i;
        EXPECT_GT(p[1].time(), QTime(18, 20)) << i;
        EXPECT_LE(p[1].time(), QTime(18, 41)) << i;
        const auto [e1, s2] = dia(12, d);
        EXPECT_EQ(e1, RutinasAsistencia::Time2Int(p[0].time(), 1)) << i;
        EXPECT_EQ(s2, RutinasAsistencia::Time2Int(p.last().time(), 1)) << i;
    }
}

TEST_P(GenAltasTest, LasEntradasTardeSonUnaCadaQuinceDias)
{
    empleado(13, QDate(2020, 1, 6));
    int segundasSalidas = 0, dias = 0;
    for (quint32 semilla : {1u, 2u, 3u}) {
        exec("DELETE FROM [MOVIMIENTOS AUDITORIA]");
        exec("DELETE FROM [REGISTRO MOVIMIENTOS]");
        GeneraChecadas g;
        g.semilla(semilla);
        // No minutes before: every entry is drawn from 09:01 to 09:21; the exit has no seconds.
        ASSERT_TRUE(g.generar({fila(12, 0, 5, 0), fila(13, 30, 60, 60)}, QDate(2026, 1, 5), QDate(2026, 3, 31)));
        for (long emp : {12L, 13L}) {
            QDate ultimoTarde;
            int diasEmp = 0;
            for (const auto& [d, p] : checadas(emp)) {
                ++diasEmp;
                ++dias;
                if (p.size() == 3) ++segundasSalidas;
                const QTime e = p.first().time();
                // Only the first row's windows count: employee 13's own are not read.
                EXPECT_GE(e, QTime(8, 41)) << emp << " " << d.toString().toStdString();
                EXPECT_LE(e, QTime(9, 21)) << emp;
                if (e > QTime(9, 10)) {
                    if (ultimoTarde.isValid()) {
                        EXPECT_GT(ultimoTarde.daysTo(d), 15) << emp << " " << d.toString().toStdString();
                    }
                    ultimoTarde = d;
                }
                EXPECT_EQ(p[1].time(), QTime(18, 25)) << emp;
            }
            EXPECT_EQ(diasEmp, 62) << emp; // the working days from 5 January to 31 March 2026
        }
    }
    // A second exit a few seconds after the first on about one day in ten.
    EXPECT_GT(segundasSalidas, dias / 20);
    EXPECT_LT(segundasSalidas, dias / 5);
}

TEST_P(GenAltasTest, DiasQueSeSaltanOSeLimpian)
{
    // Employee 14 hired on the first day, employee 15 leaves on Wednesday 11 March.
    empleado(14, QDate(2026, 3, 2));
    empleado(15, QDate(2020, 1, 6), QDate(2026, 3, 11));
    // A holiday of the calendar, and 1 May 2018 which is not one there.
    exec("INSERT INTO [Catalogo Dias Festivos] (Fecha, Descripcion) VALUES (" + Sql::sqlDate(QDate(2026, 3, 16)) + ", 'Juárez')");
    // Earlier punches on days the run covers: on the holiday they are cleared and logged, on
    // the new hire's first days and after the termination they are left.
    for (long emp : {12L, 14L, 15L})
        for (const QDate& d : {QDate(2026, 3, 5), QDate(2026, 3, 12), QDate(2026, 3, 16)})
            exec(QStringLiteral("INSERT INTO [MOVIMIENTOS AUDITORIA] (Aud_EmpCve, Aud_Fecha, Aud_TipoMov, Aud_Hora, Aud_Valido, "
                                "Aud_FechaProc) VALUES (%1, %2, 1, 7001, 1, %3)")
                     .arg(emp)
                     .arg(Sql::sqlDateTime(QDateTime(d, QTime(7, 0))), Sql::sqlDate(d)));
    exec("INSERT INTO [REGISTRO MOVIMIENTOS] (REG_FCH, REG_EMPCVE, REG_TURNO, REG_ENTRADA1, REG_SALIDA2) VALUES (" +
         Sql::sqlDate(QDate(2026, 3, 16)) + ", 12, 1, 7001, 15001)");
    GeneraChecadas g;
    g.semilla(11);
    int pitidos = 0;
    g.pitido = [&] { ++pitidos; };
    const QList<GeneraChecadas::Fila> filas = {fila(12, 15, 10, 10), fila(14, 15, 10, 10, QDate(2026, 3, 2)),
                                               fila(15, 15, 10, 10, QDate(2020, 1, 6), QDate(2026, 3, 11))};
    ASSERT_TRUE(g.generar(filas, QDate(2026, 3, 2), QDate(2026, 3, 20)));
    EXPECT_EQ(pitidos, 9); // employee 15's days after his termination, weekend included

    struct Caso {
        long emp;
        QDate d;
        int crudas;   // raw punches of the day after the run
        bool nuevas;  // placed by the run
    };
    const Caso casos[] = {
        {12, QDate(2026, 3, 5), 2, true},    // the 07:00 punch cleared, entry and exit placed
        {12, QDate(2026, 3, 16), 0, false},  // the holiday: cleared, nothing placed
        {14, QDate(2026, 3, 5), 1, false},   // within 15 days of the hire: left as it was
        {14, QDate(2026, 3, 16), 1, false},  // still within them, holiday or not
        {14, QDate(2026, 3, 17), 2, true},
        {15, QDate(2026, 3, 5), 2, true},
        {15, QDate(2026, 3, 11), 2, true},   // his last day
        {15, QDate(2026, 3, 12), 1, false},  // after the termination: left as it was
        {15, QDate(2026, 3, 16), 1, false},
    };
    for (const Caso& c : casos) {
        const auto log = checadas(c.emp);
        const QList<QDateTime> p = log.count(c.d) ? log.at(c.d) : QList<QDateTime>();
        EXPECT_GE(p.size(), c.crudas) << c.emp << " " << c.d.toString().toStdString();
        EXPECT_LE(p.size(), c.crudas + (c.nuevas ? 1 : 0)) << c.emp << " " << c.d.toString().toStdString();
        if (c.nuevas) {
            EXPECT_GE(p.first().time(), QTime(8, 46)) << c.emp;
        } else if (!p.isEmpty()) {
            EXPECT_EQ(p.first().time(), QTime(7, 0)) << c.emp;
        }
    }
    EXPECT_EQ(dia(12, QDate(2026, 3, 16)), std::make_pair(0L, 0L));
    // Each raw punch deleted is in the process log with the employee and its date.
    EXPECT_EQ(contar("SELECT COUNT(*) FROM [Auditoria Procesos] WHERE Tipo = 17"), 4); // employee 12's three, 15's one
    for (const QDate& d : {QDate(2026, 3, 5), QDate(2026, 3, 12), QDate(2026, 3, 16)})
        EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM [Auditoria Procesos] WHERE Tipo = 17 AND INFO4 = 12 AND INFO1 = 1 AND "
                                        "INFO2 = 7001 AND INFO6 = ") + Sql::sqlDate(d)),
                  1)
            << d.toString().toStdString();

    // 1 May 2018 is an ordinary working day when the calendar does not hold it.
    empleado(16, QDate(2010, 1, 4));
    ASSERT_TRUE(g.generar({fila(16, 15, 10, 10, QDate(2010, 1, 4))}, QDate(2018, 5, 1), QDate(2018, 5, 1)));
    EXPECT_EQ(checadas(16).count(QDate(2018, 5, 1)), 1u);
}

TEST_P(GenAltasTest, FechasQueFaltan)
{
    UT_GENALTAS w;
    w.ntext1[0]->setText(lunes);
    w.ntext1[1]->setText(QVariant());
    EXPECT_FALSE(w.generar());
    EXPECT_EQ(boxes().prompts(), QStringList{QStringLiteral("Error en las fechas, favor de veriricar.")});
    EXPECT_TRUE(RutinasAsistencia::RegisterGet(QStringLiteral("GEN_ALTASI")).trimmed().isEmpty());
    GeneraChecadas g;
    EXPECT_FALSE(g.generar({fila(12, 15, 10, 10)}, lunes, lunes.addDays(-1)));
    EXPECT_EQ(contar("SELECT COUNT(*) FROM [MOVIMIENTOS AUDITORIA]"), 0);
}

TEST_P(GenAltasTest, LaListaSeEditaEnLaRejilla)
{
    empleado(20, QDate(2024, 5, 1), QDate(2025, 6, 30));
    UT_GENALTAS w;
    ASSERT_EQ(w.nGrid1->Rows(), 1);
    long r = 1, c = UT_GENALTAS::ColNo, sig = 0;
    int tecla = 13;
    bool cancel = false;
    QVariant v = 20;
    emit w.nGrid1->CellEditEnd(v, r, c, tecla, cancel, sig);
    EXPECT_FALSE(cancel);
    w.nGrid1->setTextMatrix(1, UT_GENALTAS::ColNo, 20);
    EXPECT_EQ(w.nGrid1->TextMatrix(1, UT_GENALTAS::ColNombre).toString(), QStringLiteral("EMPLEADO 20"));
    EXPECT_EQ(w.nGrid1->TextMatrix(1, UT_GENALTAS::ColBaja).toDate(), QDate(2025, 6, 30));
    w.nGrid1->setTextMatrix(1, UT_GENALTAS::ColEntAntes, 12);
    w.nGrid1->setTextMatrix(1, UT_GENALTAS::ColSalDespues, 30);
    bool modificado = true;
    emit w.nGrid1->RowEditEndEvent(r, cancel, modificado);
    EXPECT_EQ(contar("SELECT ENTRADA_ANT FROM [EMPLEADOS GENERA] WHERE NTRAB = 20"), 12);
    w.nGrid1->setTextMatrix(1, UT_GENALTAS::ColEntAntes, 14);
    emit w.nGrid1->RowEditEndEvent(r, cancel, modificado);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM [EMPLEADOS GENERA]"), 1);
    EXPECT_EQ(contar("SELECT ENTRADA_ANT FROM [EMPLEADOS GENERA] WHERE NTRAB = 20"), 14);
    EXPECT_EQ(contar("SELECT SALIDA_DESPUES FROM [EMPLEADOS GENERA] WHERE NTRAB = 20"), 30);

    // The same number on another row is refused.
    w.nGrid1->setRows(2);
    r = 2;
    v = 20;
    emit w.nGrid1->CellEditEnd(v, r, c, tecla, cancel, sig);
    EXPECT_TRUE(cancel);
    EXPECT_EQ(boxes().prompts().last(), QStringLiteral("La clave del empleado ya existe, favor de verificar."));

    // Delete asks first: Cancel keeps the row, OK deletes it.
    r = 1;
    cancel = false;
    boxes().queue(kv::vbCancel);
    emit w.nGrid1->Delete(r, cancel);
    EXPECT_TRUE(cancel);
    EXPECT_EQ(boxes().prompts().last(), QStringLiteral("¿Borrar Registro?"));
    EXPECT_EQ(boxes().titles().last(), QStringLiteral("Borrar"));
    EXPECT_EQ(contar("SELECT COUNT(*) FROM [EMPLEADOS GENERA]"), 1);
    cancel = false;
    boxes().queue(kv::vbOK);
    emit w.nGrid1->Delete(r, cancel);
    EXPECT_FALSE(cancel);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM [EMPLEADOS GENERA]"), 0);
}

// The list typed by keys and left with "Regresar" while a row is still being typed: the row is
// stored as Tab would have ended it, and the window opened again lists it.
TEST_P(GenAltasTest, RegresarConElRenglonAbiertoLoGuarda)
{
    empleado(20, QDate(2024, 5, 1));
    {
        UT_GENALTAS w;
        w.show();
        QApplication::setActiveWindow(&w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        w.nTabStrip1->setTabSelected(2);
        QApplication::processEvents();
        ASSERT_TRUE(kvtest::abreRenglon(w.nGrid1, 1));
        kvtest::tecleaAqui(QStringLiteral("20"));
        EXPECT_EQ(w.nGrid1->TextMatrix(1, UT_GENALTAS::ColNombre).toString(), QStringLiteral("EMPLEADO 20"));
        ASSERT_EQ(kvtest::columnaEditada(w.nGrid1), UT_GENALTAS::ColEntAntes);
        kvtest::tecleaAqui(QStringLiteral("12"));
        QTest::keyClick(kvtest::foco(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(kvtest::foco(), QStringLiteral("7"));
        ASSERT_EQ(w.nNavigation1->buttonCode(1), navback);
        QTest::mouseClick(w.nNavigation1, Qt::LeftButton, {}, w.nNavigation1->buttonRect(1).center());
        QApplication::processEvents();
        EXPECT_FALSE(w.isVisible());
    }
    EXPECT_EQ(contar("SELECT ENTRADA_ANT*100+ENTRADA_DESPUES FROM [EMPLEADOS GENERA] WHERE NTRAB = 20"), 1207);
    UT_GENALTAS otra;
    ASSERT_GE(otra.nGrid1->Rows(), 1);
    EXPECT_EQ(otra.nGrid1->TextMatrix(1, UT_GENALTAS::ColNo).toLongLong(), 20);
    EXPECT_EQ(otra.nGrid1->TextMatrix(1, UT_GENALTAS::ColEntDespues).toInt(), 7);
}

// A number the employee file does not hold is taken, as the list allows, and shows without a
// name when the window opens again: by keys it is then changed to an employee (its stored row
// follows, no second one) and a row of a number long gone is deleted.
TEST_P(GenAltasTest, UnNumeroSinEmpleadoSeVeSeCambiaYSeBorra)
{
    exec("INSERT INTO [EMPLEADOS GENERA] (NTRAB, ENTRADA_ANT, ENTRADA_DESPUES, ENTRADA_RET, SALIDA_ANTES, SALIDA_DESPUES, SALIDA_RET) "
         "VALUES (99, 1, 2, 0, 3, 4, 0)");
    const auto abre = [](UT_GENALTAS& w) {
        w.show();
        QApplication::setActiveWindow(&w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        w.nTabStrip1->setTabSelected(2);
        QApplication::processEvents();
    };
    const auto lista = [this] {
        QStringList l;
        nRecordset rs = cnn().open(QStringLiteral("SELECT NTRAB, ENTRADA_ANT, ENTRADA_DESPUES FROM [EMPLEADOS GENERA] ORDER BY NTRAB"));
        for (; !rs.eof(); rs.moveNext())
            l << QStringLiteral("%1:%2:%3").arg(rs.toLong("NTRAB")).arg(rs.toLong("ENTRADA_ANT")).arg(rs.toLong("ENTRADA_DESPUES"));
        return l.join(QLatin1Char(' '));
    };
    {
        UT_GENALTAS w;
        abre(w);
        ASSERT_EQ(w.nGrid1->Rows(), 2) << "the row of 99 and the row for a new one";
        ASSERT_TRUE(kvtest::abreRenglon(w.nGrid1, 2));
        kvtest::tecleaAqui(QStringLiteral("1"));
        EXPECT_EQ(w.nGrid1->TextMatrix(2, UT_GENALTAS::ColNombre).toString(), QString());
        kvtest::tecleaAqui(QStringLiteral("10"));
        QTest::keyClick(kvtest::foco(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(kvtest::foco(), QStringLiteral("15"));
        w.close();
    }
    EXPECT_EQ(lista(), QStringLiteral("1:10:15 99:1:2"));
    {
        UT_GENALTAS w;
        abre(w);
        ASSERT_EQ(w.nGrid1->Rows(), 3) << "both numbers the file lacks are listed";
        EXPECT_EQ(w.nGrid1->TextMatrix(1, UT_GENALTAS::ColNo).toLongLong(), 1);
        EXPECT_EQ(w.nGrid1->TextMatrix(1, UT_GENALTAS::ColNombre).toString(), QString());
        EXPECT_EQ(w.nGrid1->TextMatrix(1, UT_GENALTAS::ColEntDespues).toInt(), 15);
        EXPECT_EQ(w.nGrid1->TextMatrix(2, UT_GENALTAS::ColNo).toLongLong(), 99);
        // 1 becomes employee 12 and keeps its windows
        ASSERT_TRUE(kvtest::abreRenglon(w.nGrid1, 1));
        ASSERT_EQ(kvtest::columnaEditada(w.nGrid1), UT_GENALTAS::ColNo);
        kvtest::tecleaAqui(QStringLiteral("12"));
        EXPECT_EQ(w.nGrid1->TextMatrix(1, UT_GENALTAS::ColNombre).toString(), QStringLiteral("EMPLEADO 12"));
        ASSERT_TRUE(w.nGrid1->RowEditEnd(true));
        EXPECT_EQ(lista(), QStringLiteral("12:10:15 99:1:2"));
        // 99 goes by the delete key
        ASSERT_TRUE(kvtest::vaARenglon(w.nGrid1, 2));
        boxes().queue(kv::vbOK);
        QTest::keyClick(kvtest::foco(), Qt::Key_Delete);
        QApplication::processEvents();
        EXPECT_EQ(boxes().prompts().value(0), QStringLiteral("¿Borrar Registro?"));
        EXPECT_EQ(lista(), QStringLiteral("12:10:15"));
        w.close();
    }
    UT_GENALTAS w;
    ASSERT_EQ(w.nGrid1->Rows(), 2);
    EXPECT_EQ(w.nGrid1->TextMatrix(1, UT_GENALTAS::ColNombre).toString(), QStringLiteral("EMPLEADO 12"));
}

} // namespace

KV_DB_TEST_SUITE(GenAltasTest);
