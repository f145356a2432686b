// The edition-1 incidence rows: their checks, and the annual time-off balances they charge.
#include "HorasFixture.h"
#include "common/Teclea.h"
#include "attendance/Incidencias.h"
#include "attendance/PRO_CAPAUS.h"
#include "controls/NewModule.h"
#include "controls/nBarra.h"
#include "controls/nGrid.h"
#include "core/tConfigEmpresa.h"
#include "engine/cParametrosMotor.h"
#include "core/Sql.h"
#include "core/tUsuarios.h"

#include <QApplication>
#include <QTest>

using namespace kvtest;
namespace I = Incidencias;
using std::nullopt;

// Exercises the checks as plain functions with no fixture: times go in as hour-and-minute integers
// such as 815, and the answer comes back as an accept flag, a message and, for the start check,
// the hours.
TEST(IncidenciasE1Valida, TimesAndTypeList)
{
    const QString minimo = "El mínimo de tiempo para este tipo de permiso es de 15 minutos.";
    // Equal times: a warning and accepted at the start, refused at the end.
    auto ri = I::validaInicioE1(900, 900);
    EXPECT_TRUE(ri.acepta);
    EXPECT_EQ(ri.mensaje, "La hora inicio del permiso es la misma hora de fin del permiso.");
    EXPECT_DOUBLE_EQ(ri.horas, 0);
    EXPECT_FALSE(I::validaFinE1(900, 900, false, 0).acepta);
    // The first four fields are the input, the last two the expected answer. 800 to 814 is 14
    // minutes, one short of the minimum, and 815 just reaches it. With a balance of 1 hour, 800 to
    // 820 fits, while 800 to 901 is 61 minutes and is refused by a single minute.
    struct Fin {
        int inicio, fin;
        bool consume;
        double saldo;
        bool acepta;
        QString mensaje;
    } fins[] = {
        {800, 814, false, 0, false, minimo},
        {800, 815, false, 0, true, ""},
        {800, 820, true, 1, true, ""}, // the 30-minute rule does not apply here
        {800, 901, true, 1, false, "El empleado no cuenta con saldo suficiente para este tipo de permiso."},
        {2350, 4, false, 0, false, minimo}, // 14 minutes past midnight
    };
    // The row 2350 to 4 shows that an end smaller than the start means the next day: 10 minutes up
    // to midnight plus 4 after it give 14, so it fails on the minimum and not on a negative span.
    for (const Fin& f : fins) {
        const auto r = I::validaFinE1(f.inicio, f.fin, f.consume, f.saldo);
        EXPECT_EQ(r.acepta, f.acepta) << f.fin;
        EXPECT_EQ(r.mensaje, f.mensaje) << f.fin;
    }
    // The balance is 0 and the kind consumes it, yet the end is accepted, because without a start
    // there is no duration to compare with it.
    EXPECT_TRUE(I::validaFinE1(nullopt, 900, true, 0).acepta); // no start: nothing to measure

    // The lookup is exact, including case. A text that is not in the list gives 0, the same code
    // as "Ninguno", so a caller cannot tell the two apart by the number; the other way round, an
    // unknown code gives an empty name.
    EXPECT_EQ(I::getTipoValor("Tiempo económico"), 1);
    EXPECT_EQ(I::getTipoValor("Tiempo x Tiempo"), 2);
    EXPECT_EQ(I::getTipoValor("tiempo económico"), 0);
    EXPECT_EQ(I::getTipoValor(""), 0);
    EXPECT_EQ(I::getTipoNombre(3), "");
    EXPECT_EQ(I::getTipoNombre(0), "Ninguno");
}

// Checks which cells of a row the concept check leaves open. The result depends on the kind of
// movement, on whether the row already had a concept (7 here, 0 for a new row), on its type text
// and on USARTEC.
TEST(IncidenciasE1Valida, ConceptEditor)
{
    const auto tipo = [](int tipomov, const char* valor = "") {
        tCacheIncidencias::Entrada e;
        e.TIPOMOV = qint16(tipomov);
        e.VALOR = QString::fromLatin1(valor);
        return e;
    };
    // Fields up to conceptoFila are the input; the rest are expected results in the order they are
    // compared below. A lock needs USARTEC, a saved concept and a real type together: the rows
    // that drop one of these expect no lock.
    struct Caso {
        const char* nombre;
        tCacheIncidencias::Entrada t;
        double importe;
        bool usarTec;
        QString festivo, tipoTexto;
        int conceptoFila;
        bool tiempos, tipoEd, horasEd, bloqueado, importeEd;
        double valor;
        bool aviso;
    } casos[] = {
        {"saved typed row is locked", tipo(2), 0, true, "", "Tiempo económico", 7, false, false, false, true, false, 0, false},
        {"saved row of type Ninguno is not", tipo(2), 0, true, "", "Ninguno", 7, true, true, false, false, false, 0, false},
        {"new row: hours open for kind 5", tipo(5), 0, true, "", "", 0, false, true, true, false, false, 0, false},
        {"new row: hours closed for kind 2", tipo(2), 0, true, "", "", 0, true, true, false, false, false, 0, false},
        {"a holiday is told, accepted", tipo(2), 0, true, "Navidad", "", 0, true, true, false, false, false, 0, true},
        {"without USARTEC nothing is locked", tipo(2), 0, false, "Navidad", "Tiempo económico", 7, true, true, false, false, false, 0, false},
        {"only TIPOMOV 66 opens the amount", tipo(66), 5, false, "", "", 0, false, true, false, false, true, 5, false},
        {"TIPOMOV 6 takes VALOR", tipo(6, "12"), 0, false, "", "", 0, false, true, false, false, false, 12, false},
    };
    // No case is refused, so the check speaks through its flags, value and notice. The value is
    // the row's amount for TIPOMOV 66 (5 stays 5) and the concept's own VALOR for TIPOMOV 6 ("12"
    // becomes 12).
    for (const Caso& c : casos) {
        const auto r = I::validaConceptoE1(&c.t, c.importe, c.usarTec, c.festivo, c.tipoTexto, c.conceptoFila);
        EXPECT_TRUE(r.acepta) << c.nombre;
        EXPECT_EQ(r.tiempos, c.tiempos) << c.nombre;
        EXPECT_EQ(r.tipoEditable, c.tipoEd) << c.nombre;
        EXPECT_EQ(r.horasEditable, c.horasEd) << c.nombre;
        EXPECT_EQ(r.bloqueado, c.bloqueado) << c.nombre;
        EXPECT_EQ(r.importe, c.importeEd) << c.nombre;
        EXPECT_DOUBLE_EQ(r.valor, c.valor) << c.nombre;
        EXPECT_EQ(!r.aviso.isEmpty(), c.aviso) << c.nombre;
    }
    // Index 4 is the holiday row of the table, so inserting a case before it would change what is
    // tested here. The full text is compared, with its space before the line break.
    EXPECT_EQ(I::validaConceptoE1(&casos[4].t, 0, true, "Navidad", "", 0).aviso,
              "Esta capturando un permiso en un día festivo o no laborable \r\nDescripción: Navidad");
}

// Gives each case an open user, employee 1, two concepts and one annual balance. The cases call
// the save and delete functions directly or drive the window, then read the tables back.
class IncidenciasE1 : public HorasTest {
protected:
    const QDate d0{2026, 5, 6};
    tCacheIncidencias cache;
    // The second member is USARTEC and the third the year whose balances are charged; it must
    // match the year of d0 and of the balance row made in SetUp.
    I::Edicion ed{true, true, 2026};
    void SetUp() override
    {
        HorasTest::SetUp();
        // A skip in the base SetUp returns from that function only, so without this test the rest
        // would go on to use the connection.
        if (IsSkipped()) return;
        usuariosConDerechos(cnn());
        ASSERT_TRUE(Usuario().USUARIO_OPEN(1));
        // The pattern has one letter per day from Monday to Sunday, so the final S makes Sunday
        // the rest day. SaldoHoras is the hour bank, separate from the annual balances.
        empleado(1, "SaldoHoras=4;NDIASDESC='NNNNNNS'");
        // Concept 50 is of kind 5 and consumes no bank hours; concept 21 is of kind 2 and does.
        // They must be inserted before cache.Leer(), since the saves look concepts up in that
        // cache.
        exec("INSERT INTO [CATALOGO MOVIMIENTOS] (CLAVE,NOMBRE,TIPOMOV,VALOR,CONSUMESALDO) VALUES (50,'ECO',5,'',0),(21,'BOLSA',2,'',1)");
        saldoAnual(1, 2026, 1, 0, 10, 0, 0);
        ASSERT_TRUE(cache.Leer());
    }
    // Configuration, engine parameters and user are shared by the whole process, so what a case
    // changes in them is put back here. GoogleTest calls TearDown even after a failed or skipped
    // SetUp.
    void TearDown() override
    {
        ConfigEmpresa().USARTEC = false;
        cParametrosMotor::olvidar();
        Usuario().TIPO = 0;
        Usuario().USUARIO_CLOSE();
        HorasTest::TearDown();
    }
    // Employee and date are fixed, so reg is what tells rows apart: saving twice with the same reg
    // changes one row and does not add another.
    I::Incidencia inc(int reg, int concepto, double tiempo, int tipo, double valor = 0)
    {
        I::Incidencia i;
        i.empleado = 1;
        i.fecha = d0;
        i.reg = reg;
        i.concepto = concepto;
        i.tiempo = tiempo;
        i.tipo = tipo;
        i.valor = valor;
        return i;
    }
    long movimientos(const QString& cond)
    {
        return contar("SELECT COUNT(*) FROM [Movimientos de Horas Consumidas] WHERE " + cond);
    }
};

// The steps are cumulative: each starts from what the one before left, so their order matters. The
// hours used must follow the latest save, going 2, 2, 3, 3, 4 and not adding up, and a single
// movement must remain throughout.
TEST_P(IncidenciasE1, AnnualBalanceChargedOnceAndGivenBack)
{
    struct Paso {
        const char* nombre;
        I::Incidencia i;
        bool ok;
        double disfrutada;
    } pasos[] = {
        {"first save of 2 h", inc(1, 50, 2, 1), true, 2},
        {"saved again", inc(1, 50, 2, 1), true, 2},
        {"hours changed to 3", inc(1, 50, 3, 1), true, 3},
        {"hours 0 and value 0 refused", inc(1, 50, 0, 1), false, 3},
        {"hours 0 takes the value", inc(1, 50, 0, 1, 4), true, 4},
    };
    for (const Paso& p : pasos) {
        EXPECT_EQ(I::GuardaIncidencia(p.i, {}, 0, cache, false, ed), p.ok) << p.nombre;
        EXPECT_DOUBLE_EQ(fila(1, 2026, 1).value(2), p.disfrutada) << p.nombre;
        EXPECT_EQ(movimientos("CONSECUTIVO=1 AND TipoSaldo=1"), 1) << p.nombre;
    }
    EXPECT_EQ(contar("SELECT INC_TIPO FROM [REGISTRO INCIDENCIAS]"), 1);
    // A deletion needs a user of type 2.
    EXPECT_FALSE(I::BorraIncidencia(1, d0, 1, cache, ed));
    EXPECT_TRUE(boxes().prompts().contains(
        "No tiene permisos para eliminar incidencias, por favor contacte al departamento de Recursos Humanos."));
    EXPECT_DOUBLE_EQ(fila(1, 2026, 1).value(2), 4);
    Usuario().TIPO = 2;
    ASSERT_TRUE(I::BorraIncidencia(1, d0, 1, cache, ed));
    EXPECT_DOUBLE_EQ(fila(1, 2026, 1).value(2), 0);
    EXPECT_EQ(movimientos("EMPLEADO=1"), 0);
}

// One save touches two accounts: the bank goes from 4 to 2.5 hours, and the annual balance of type
// 2, which SetUp does not create, ends at -1.5.
TEST_P(IncidenciasE1, HourBankKindChargedToABalanceWritesBothMovements)
{
    I::Incidencia i = inc(2, 21, 1.5, 2);
    i.inicio = 8002;
    i.fin = 9302;
    ASSERT_TRUE(I::GuardaIncidencia(i, {}, 1.5, cache, false, ed));
    EXPECT_EQ(movimientos("CONSECUTIVO=2 AND TipoSaldo=2"), 1);
    // The bank movement is numbered from kConsecutivoBase so that it does not collide with the
    // annual one, which uses the row number 2 itself.
    EXPECT_EQ(movimientos("CONSECUTIVO=" + QString::number(I::kConsecutivoBase + 2) + " AND TipoSaldo=0"), 1);
    EXPECT_DOUBLE_EQ(cnn().scalar("SELECT SaldoHoras FROM [CATALOGO EMPLEADOS] WHERE NTRAB=1").toDouble(), 2.5);
    EXPECT_DOUBLE_EQ(fila(1, 2026, 2).value(4), -1.5);
    // INC_TIEMPO is stored in this window.
    EXPECT_DOUBLE_EQ(cnn().scalar("SELECT INC_TIEMPO FROM [REGISTRO INCIDENCIAS]").toDouble(), 1.5);
}

// Without USARTEC the document is kept (it used to be blanked on every save).
TEST_P(IncidenciasE1, WithoutEconomicTimeNoBalanceAndTheDocumentKept)
{
    // Differs from ed in the USARTEC flag alone. The incidence still asks for type 1, but it must
    // be stored as 0 and charge nothing.
    const I::Edicion sinTec{true, false, 2026};
    I::Incidencia i = inc(1, 50, 2, 1);
    i.docto = "OF-12";
    ASSERT_TRUE(I::GuardaIncidencia(i, {}, 0, cache, false, sinTec));
    I::Cambios c;
    // The first save uses a default Cambios and writes the document. Here the document is marked
    // as unchanged, so the empty text in the incidence must not replace "OF-12".
    c.docto = false;
    i.docto.clear();
    ASSERT_TRUE(I::GuardaIncidencia(i, c, 0, cache, false, sinTec));
    EXPECT_EQ(cnn().scalar("SELECT INC_DOCTO FROM [REGISTRO INCIDENCIAS]").toString(), "OF-12");
    EXPECT_EQ(contar("SELECT INC_TIPO FROM [REGISTRO INCIDENCIAS]"), 0);
    EXPECT_EQ(movimientos("EMPLEADO=1"), 0);
    EXPECT_DOUBLE_EQ(fila(1, 2026, 1).value(2), 0);
}

TEST_P(IncidenciasE1, WindowChargesATypedRowAndShowsTheBalances)
{
    usarTec(true);
    ASSERT_TRUE(ConfigEmpresa().Grabar(QStringLiteral("IGEANO"), 2026));
    ConfigEmpresa().Leer(true);
    // The period runs from 6 to 12 May, seven days, so grid row n stands for d0 plus n - 1 days.
    exec("INSERT INTO [CATALOGO PERIODOS] (IPTIPO,IPNO,IPNOM,IPMES,IPFECI,IPFECF) VALUES (1,1,'Semana 1',5," + Sql::sqlDate(d0) + ","
         + Sql::sqlDate(d0.addDays(6)) + ")");
    Usuario().SET_IPNO(1, 1);
    cParametrosMotor par;
    par.TURNO_POR = QStringLiteral("E"); // rest days from the employee's own pattern
    cParametrosMotor::fijar(par);
    PRO_CAPAUS_TORVEX w;
    ASSERT_TRUE(w.edicion().usarTec);
    w.nBarra1->setRegistro(1);
    w.setPeriodos(1001);
    w.Refill(1);
    nGrid* g = w.nGrid1;
    ASSERT_EQ(g->Rows(), 7);
    // With USARTEC on, the document column holds the balance type, which is why the type's text is
    // later found in INC_DOCTO.
    EXPECT_EQ(g->ColHeader(PRO_CAPAUS::colDocto), "Tipo de afectación");
    // Sunday 10 May is the employee's rest day.
    EXPECT_EQ(g->RowColor(5), 16774635);
    EXPECT_EQ(g->RowColor(4), 0);
    EXPECT_DOUBLE_EQ(w.nGrid3->TextMatrix(1, 2).toDouble(), 10);
    // Stands in for an edit in the grid: validate, then write and mark the cell and row if it was
    // not cancelled. It writes valor and not v, because the validator receives it by reference and
    // may change it. Within this case it hides the teclea helper that the next one uses.
    const auto teclea = [&](long row, long col, const QVariant& v) {
        QVariant valor = v;
        bool cancel = false;
        w.nGrid1_CellValidate(valor, row, col, cancel);
        if (!cancel) {
            g->setTextMatrix(row, col, valor);
            g->setCellModificado(row, col, true);
            g->setTextMatrix(row, PRO_CAPAUS::colTocado, "1");
        }
        return !cancel;
    };
    EXPECT_FALSE(teclea(1, PRO_CAPAUS::colDocto, "tiempo económico")); // only the list's texts
    ASSERT_TRUE(teclea(1, PRO_CAPAUS::colDocto, "Tiempo económico"));
    ASSERT_TRUE(teclea(1, PRO_CAPAUS::colConcepto, 50));
    // Neither hours nor value: the save stops with its message, nothing written.
    EXPECT_FALSE(w.GrabaChecada());
    EXPECT_TRUE(boxes().prompts().contains("Debe indicar el tiempo del permiso en la columna \r\n'Tiempo Hrs'."));
    EXPECT_EQ(contar("SELECT COUNT(*) FROM [REGISTRO INCIDENCIAS]"), 0);
    // Written past the validator, so the cell has to be marked as modified by hand; the row was
    // already marked as touched by the edits above.
    g->setTextMatrix(1, PRO_CAPAUS::colHoras, 2.5);
    g->setCellModificado(1, PRO_CAPAUS::colHoras, true);
    ASSERT_TRUE(w.GrabaChecada());
    EXPECT_DOUBLE_EQ(fila(1, 2026, 1).value(2), 2.5);
    // The balance grid must follow the save without another Refill: 10 less 2.5 is 7.5.
    EXPECT_DOUBLE_EQ(w.nGrid3->TextMatrix(1, 2).toDouble(), 7.5);
    EXPECT_EQ(cnn().scalar("SELECT INC_DOCTO FROM [REGISTRO INCIDENCIAS]").toString(), "Tiempo económico");
}

// As a clerk with USARTEC on: the hours of a timed kind are asked for in the row. Its hours cell
// takes no 0, and a saved row whose type is changed from "Ninguno" to a balance at the row's last
// cell is sent back to its hours with the message, instead of the save stopping over it later; one
// whose type is emptied there charges nothing and is asked for nothing.
TEST_P(IncidenciasE1, WindowByKeysAsksForTheHoursOfATimedKindInTheRow)
{
    usarTec(true);
    ASSERT_TRUE(ConfigEmpresa().Grabar(QStringLiteral("IGEANO"), 2026));
    ConfigEmpresa().Leer(true);
    exec("INSERT INTO [CATALOGO PERIODOS] (IPTIPO,IPNO,IPNOM,IPMES,IPFECI,IPFECF) VALUES (1,1,'Semana 1',5," + Sql::sqlDate(d0) + ","
         + Sql::sqlDate(d0.addDays(6)) + ")");
    // Two saved rows without type or hours, on 7 and 8 May; 6 May has none, so its grid row is a
    // new one.
    for (int dia : {1, 2})
        exec("INSERT INTO [REGISTRO INCIDENCIAS] (Inc_EmpCve,Inc_Fecha,Inc_Reg,Inc_ConCve,INC_TIPO,INC_TIEMPO) VALUES (1,"
             + Sql::sqlDate(d0.addDays(dia)) + ",1,50,0,0)");
    Usuario().SET_IPNO(1, 1);
    NewModule::shared().gCnn = &cnn();
    PRO_CAPAUS_TORVEX w;
    w.resize(1200, 800);
    w.show();
    // The keys go to the widget that has the focus, so the window must be active before any
    // typing.
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    ASSERT_TRUE(teclea(w.ntxtEmpCve, "1"));
    nGrid* g = w.nGrid1;
    ASSERT_GE(g->Rows(), 7);

    // A new row of the timed kind: its hours cell refuses 0 and takes 2.
    ASSERT_TRUE(abreRenglon(g, 1));
    // The column is asserted before typing, since keys sent to a wrong cell would make the later
    // failures misleading.
    ASSERT_EQ(columnaEditada(g), PRO_CAPAUS::colConcepto);
    tecleaAqui("50");
    ASSERT_EQ(columnaEditada(g), PRO_CAPAUS::colHoras);
    tecleaAqui("0");
    EXPECT_EQ(columnaEditada(g), PRO_CAPAUS::colHoras);
    tecleaAqui("2");
    ASSERT_EQ(columnaEditada(g), PRO_CAPAUS::colComentario);
    tecleaAqui("");
    ASSERT_EQ(columnaEditada(g), PRO_CAPAUS::colDocto);
    tecleaAqui("Tiempo económico");
    const QString aviso = QStringLiteral("Debe indicar el tiempo en la columna 'Tiempo Hrs.',\r\nfavor de verificar.");
    EXPECT_FALSE(boxes().prompts().contains(aviso));
    if (g->isRowEdit()) QTest::keyClick(foco(), Qt::Key_Escape);

    // The saved row of type "Ninguno" took no hours; charged to a balance at its last cell, the
    // clerk is sent back to its hours.
    const auto antes = boxes().prompts().size();
    ASSERT_TRUE(abreRenglon(g, 2));
    ASSERT_EQ(columnaEditada(g), PRO_CAPAUS::colConcepto);
    tecleaAqui("50");
    // Compare with the new row above: the same concept now skips the hours cell, because the saved
    // row charges no balance yet.
    ASSERT_EQ(columnaEditada(g), PRO_CAPAUS::colComentario);
    tecleaAqui("");
    ASSERT_EQ(columnaEditada(g), PRO_CAPAUS::colDocto);
    tecleaAqui("Tiempo económico");
    EXPECT_TRUE(boxes().prompts().mid(antes).contains(aviso))
        << boxes().prompts().join('|').toStdString();
    ASSERT_TRUE(g->isRowEdit());
    ASSERT_EQ(columnaEditada(g), PRO_CAPAUS::colHoras);
    tecleaAqui("1.5");
    if (g->isRowEdit()) QTest::keyClick(foco(), Qt::Key_Escape);
    // Saves both edited rows at once; the queries below tell them apart by date.
    w.nBarra1->doBoton(10);
    EXPECT_EQ(cnn().scalar("SELECT INC_TIPO FROM [REGISTRO INCIDENCIAS] WHERE Inc_Reg=1 AND Inc_Fecha=" + Sql::sqlDate(d0.addDays(1)))
                  .toInt(),
              1);
    EXPECT_DOUBLE_EQ(cnn().scalar("SELECT INC_TIEMPO FROM [REGISTRO INCIDENCIAS] WHERE Inc_Fecha=" + Sql::sqlDate(d0.addDays(1))).toDouble(),
                     1.5);
    EXPECT_DOUBLE_EQ(cnn().scalar("SELECT INC_TIEMPO FROM [REGISTRO INCIDENCIAS] WHERE Inc_Fecha=" + Sql::sqlDate(d0)).toDouble(), 2);

    // A saved row of type "Ninguno" whose type is emptied at its last cell charges no balance: the
    // row ends without sending the clerk to hours the save never asks for, and it is stored so.
    long tercera = 0;
    // The row is looked up by its date and not by a fixed position, since the grid has been edited
    // and saved meanwhile; 0 means not found.
    for (long r = 1; r <= g->Rows() && tercera == 0; ++r)
        if (g->TextMatrix(r, PRO_CAPAUS::colFecha).toDate() == d0.addDays(2)) tercera = r;
    ASSERT_GT(tercera, 0);
    const auto antesVacio = boxes().prompts().size();
    ASSERT_TRUE(abreRenglon(g, tercera));
    ASSERT_EQ(columnaEditada(g), PRO_CAPAUS::colConcepto);
    tecleaAqui("50");
    ASSERT_EQ(columnaEditada(g), PRO_CAPAUS::colComentario);
    tecleaAqui("");
    ASSERT_EQ(columnaEditada(g), PRO_CAPAUS::colDocto);
    QTest::keyClick(foco(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(foco(), Qt::Key_Delete);
    QTest::keyClick(foco(), Qt::Key_Tab);
    EXPECT_FALSE(boxes().prompts().mid(antesVacio).contains(aviso)) << boxes().prompts().join('|').toStdString();
    // Editing may have closed or moved on to another row; what fails is staying in this one.
    EXPECT_FALSE(g->isRowEdit() && g->Row() == tercera) << "the row ends at its last cell";
    if (g->isRowEdit()) QTest::keyClick(foco(), Qt::Key_Escape);
    w.nBarra1->doBoton(10);
    // Covers the save as well: from opening the row onwards no message of any kind may appear.
    EXPECT_TRUE(boxes().prompts().mid(antesVacio).isEmpty()) << boxes().prompts().join('|').toStdString();
    EXPECT_EQ(cnn().scalar("SELECT INC_TIPO FROM [REGISTRO INCIDENCIAS] WHERE Inc_Fecha=" + Sql::sqlDate(d0.addDays(2))).toInt(), 0);
    EXPECT_TRUE(cnn().scalar("SELECT INC_DOCTO FROM [REGISTRO INCIDENCIAS] WHERE Inc_Fecha=" + Sql::sqlDate(d0.addDays(2))).toString().isEmpty());
    w.nBarra1->setModificado(false);
}

// TEST_P cases run only when their suite is instantiated with parameters, which is left to this
// macro; the plain TEST cases at the top do not depend on it.
KV_DB_TEST_SUITE(IncidenciasE1);
