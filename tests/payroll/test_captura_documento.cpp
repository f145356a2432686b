// Pre-payroll movement documents on both engines: rows saved by their stored identity, the
// document renumbered as one transaction, deletes by key, and the rows an Excel import writes
// (duplicate consecutives, refusals that are no duplicate, nothing half-written).
#include "test_captura_fixture.h"

#include "common/QtPrinters.h"
#include "core/XlsxReader.h"
#include "payroll/capture/DocumentoPrenomina.h"

using kv::payroll::ClaveDocumento;
using kv::payroll::DocumentoPrenomina;
using kv::payroll::MovimientoPrenomina;

class CapturaDocumentoTest : public kvtest::CapturaTest {
protected:
    const ClaveDocumento clave{2026, 1, 10, 7};
    void SetUp() override
    {
        kvtest::CapturaTest::SetUp();
        if (IsSkipped()) return;
        for (long e : {1, 2, 3, 5}) empleado(e);
        exec("INSERT INTO [CATALOGO MOVIMIENTOS] (CLAVE, NOMBRE, TIPOMOV) VALUES (20, 'BONO', 6)");
    }
    void mov(long emp, int conc, long cons, long doc = 7, int usuario = 4)
    {
        exec("INSERT INTO [MOVIMIENTOS PRENOMINA] (IPYEAR, IPTIPO, IPNO, ATRAB, ACONC, ACONS, DOCUMENTO, AUNSA, AINICIO, AMUSUARIO, "
             "AMFECHA) VALUES (2026, 1, 10, ?, ?, ?, ?, 1, ?, ?, ?)",
             {qlonglong(emp), conc, qlonglong(cons), qlonglong(doc), QDate(2026, 3, 2), usuario, QDateTime(QDate(2026, 3, 1), QTime(9, 0))});
    }
    // "emp/conc/cons" of the document in key order.
    QStringList filas(long doc = 7)
    {
        QStringList out;
        nRecordset rs = cnn().open("SELECT ATRAB, ACONC, ACONS FROM [MOVIMIENTOS PRENOMINA] WHERE DOCUMENTO = ? ORDER BY ACONS, ATRAB, ACONC",
                                   {qlonglong(doc)});
        for (; !rs.eof(); rs.moveNext())
            out << QStringLiteral("%1/%2/%3").arg(rs.toLong("ATRAB")).arg(rs.toLong("ACONC")).arg(rs.toLong("ACONS"));
        return out;
    }
};

TEST_P(CapturaDocumentoTest, ALoadedRowIsSavedWhereItIsStored)
{
    mov(1, 20, 1);
    mov(2, 20, 2);
    mov(3, 20, 3);
    DocumentoPrenomina doc(clave);
    QList<MovimientoPrenomina> rows = doc.leer();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].nombreConcepto, "BONO");
    EXPECT_EQ(rows[0].nombre, "PEREZ LOPEZ JUAN1");
    ASSERT_TRUE(doc.borrar(rows[0]));
    rows.removeFirst();
    // Row 3 now stands second in the grid: its edit still reaches the stored row.
    rows[1].unidades = 9;
    rows[1].comentario = "corregido";
    ASSERT_TRUE(doc.guardar(rows[1]));
    rows[0].empleado = 5; // another employee on a loaded row: moved, not copied
    ASSERT_TRUE(doc.guardar(rows[0]));
    MovimientoPrenomina nuevo;
    nuevo.empleado = 1;
    nuevo.concepto = 20;
    nuevo.unidades = 2;
    ASSERT_TRUE(doc.guardar(nuevo));
    EXPECT_EQ(nuevo.consecutivo, 4);
    EXPECT_EQ(filas(), (QStringList{"5/20/2", "3/20/3", "1/20/4"}));
    EXPECT_EQ(cnn().scalar("SELECT AUNSA FROM [MOVIMIENTOS PRENOMINA] WHERE ATRAB = 3").toDouble(), 9);
    EXPECT_EQ(cnn().scalar("SELECT COMENTARIO FROM [MOVIMIENTOS PRENOMINA] WHERE ATRAB = 3").toString(), "corregido");
    // A new row never lands on a key another document holds for the same employee and concept.
    mov(2, 20, 5, 8);
    MovimientoPrenomina otro;
    otro.empleado = 2;
    otro.concepto = 20;
    ASSERT_TRUE(doc.guardar(otro));
    EXPECT_EQ(otro.consecutivo, 6);
}

TEST_P(CapturaDocumentoTest, ReorderRenumbersInOneTransaction)
{
    mov(3, 20, 9, 7, 11);
    mov(1, 20, 5, 7, 12);
    mov(2, 20, 2, 7, 13);
    mov(1, 20, 4, 8); // another document keeps its rows
    DocumentoPrenomina doc(clave);
    ASSERT_TRUE(doc.reordenar());
    EXPECT_EQ(filas(), (QStringList{"1/20/1", "2/20/2", "3/20/3"}));
    EXPECT_EQ(filas(8), QStringList{"1/20/4"});
    EXPECT_EQ(contar("SELECT AMUSUARIO FROM [MOVIMIENTOS PRENOMINA] WHERE ATRAB = 3 AND DOCUMENTO = 7"), 11);
    EXPECT_EQ(cnn().scalar("SELECT AMFECHA FROM [MOVIMIENTOS PRENOMINA] WHERE ATRAB = 3 AND DOCUMENTO = 7").toDateTime(),
              QDateTime(QDate(2026, 3, 1), QTime(9, 0)));

    // Employee 2 holds consecutives 1 (document 8) and 2 (document 7) for concept 20: document 9
    // steps over them and still numbers in its own order; the other documents keep their rows.
    mov(2, 20, 1, 8);
    mov(2, 20, 7, 9);
    mov(2, 20, 9, 9);
    mov(5, 20, 8, 9);
    mov(2, 21, 10, 9); // same employee, another concept: no clash
    ASSERT_TRUE(DocumentoPrenomina({2026, 1, 10, 9}).reordenar());
    EXPECT_EQ(filas(9), (QStringList{"2/20/3", "2/20/4", "2/21/5", "5/20/6"}));
    EXPECT_EQ(filas(8), (QStringList{"2/20/1", "1/20/4"}));
    EXPECT_EQ(filas(), (QStringList{"1/20/1", "2/20/2", "3/20/3"}));
    EXPECT_TRUE(DocumentoPrenomina({2026, 1, 10, 99}).reordenar()); // empty: nothing to do
}

TEST_P(CapturaDocumentoTest, DeletesKeepToTheirDocumentAndKey)
{
    mov(1, 20, 1);
    mov(2, 20, 2);
    mov(1, 20, 3, 8);
    exec("INSERT INTO [MOVIMIENTOS PRENOMINA] (IPYEAR, IPTIPO, IPNO, ATRAB, ACONC, ACONS, DOCUMENTO) VALUES (2026, 2, 10, 1, 20, 1, 7)");
    DocumentoPrenomina doc(clave);
    EXPECT_EQ(doc.borrarDocumento(), 2);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM [MOVIMIENTOS PRENOMINA]"), 2);
    MovimientoPrenomina sinGuardar;
    EXPECT_TRUE(doc.borrar(sinGuardar));
    EXPECT_EQ(contar("SELECT COUNT(*) FROM [MOVIMIENTOS PRENOMINA]"), 2);
}

TEST_P(CapturaDocumentoTest, ImportedRowsTakeTheNextFreeConsecutiveAndFailWhole)
{
    mov(1, 5, 1, 3);
    kv::payroll::RenglonHoja r;
    r.empleado = 1;
    for (auto& v : r.conceptos) v.fecha = QDate(1899, 12, 30);
    r.conceptos[5].unidades = 2.345;
    r.conceptos[5].comentario = "  falta ";
    r.conceptos[5].documento = " OF-9 ";
    r.conceptos[6].importe = 100; // an amount only: the document keeps units, so it is no row of 0
    r.conceptos[7].unidades = 1;
    DocumentoPrenomina doc(clave);
    ASSERT_TRUE(doc.importar(r, 4));
    EXPECT_EQ(filas(), (QStringList{"1/5/2", "1/7/2"})); // c is kept between the concepts of a row
    EXPECT_EQ(cnn().scalar("SELECT AUNSA FROM [MOVIMIENTOS PRENOMINA] WHERE ACONC = 5 AND DOCUMENTO = 7").toDouble(), 2.35);
    EXPECT_EQ(cnn().scalar("SELECT COMENTARIO FROM [MOVIMIENTOS PRENOMINA] WHERE ACONC = 7").toString(), "");
    EXPECT_EQ(cnn().scalar("SELECT DOCTO FROM [MOVIMIENTOS PRENOMINA] WHERE ACONC = 5 AND DOCUMENTO = 7").toString(), "OF-9");
    EXPECT_EQ(contar("SELECT AMUSUARIO FROM [MOVIMIENTOS PRENOMINA] WHERE ACONC = 7"), 4);

    // A refusal that is no duplicate key ends the row at once, and its first concept goes too.
    if (db().engine() == kvtest::Engine::Sqlite) {
        exec("CREATE TRIGGER no_seis BEFORE INSERT ON [MOVIMIENTOS PRENOMINA] WHEN NEW.ACONC = 6 BEGIN SELECT RAISE(ABORT, 'no'); END");
    } else {
        exec("CREATE FUNCTION no_seis() RETURNS trigger AS $$ BEGIN IF NEW.ACONC = 6 THEN RAISE EXCEPTION 'no'; END IF; RETURN NEW; "
             "END $$ LANGUAGE plpgsql");
        exec(cnn().translate("CREATE TRIGGER no_seis BEFORE INSERT ON [MOVIMIENTOS PRENOMINA] FOR EACH ROW EXECUTE FUNCTION no_seis()"));
    }
    r.empleado = 2;
    r.conceptos[6].unidades = 1;
    EXPECT_FALSE(doc.importar(r, 4));
    EXPECT_EQ(contar("SELECT COUNT(*) FROM [MOVIMIENTOS PRENOMINA] WHERE ATRAB = 2"), 0);
}

// A book's rows through one document: each row that repeats an employee and concept takes the
// number above the whole document (and above the employee's rows of the period); a row refused
// whole gives back the number it took, so the next row gets it.
TEST_P(CapturaDocumentoTest, RepeatedRowsNumberAboveTheDocumentAndARefusedRowGivesItsNumberBack)
{
    mov(3, 5, 4, 8); // another document of the period
    if (db().engine() == kvtest::Engine::Sqlite) {
        exec("CREATE TRIGGER no_seis BEFORE INSERT ON [MOVIMIENTOS PRENOMINA] WHEN NEW.ACONC = 6 BEGIN SELECT RAISE(ABORT, 'no'); END");
    } else {
        exec("CREATE FUNCTION no_seis() RETURNS trigger AS $$ BEGIN IF NEW.ACONC = 6 THEN RAISE EXCEPTION 'no'; END IF; RETURN NEW; "
             "END $$ LANGUAGE plpgsql");
        exec(cnn().translate("CREATE TRIGGER no_seis BEFORE INSERT ON [MOVIMIENTOS PRENOMINA] FOR EACH ROW EXECUTE FUNCTION no_seis()"));
    }
    const DocumentoPrenomina doc(clave);
    struct Renglon { long empleado; bool conSeis; };
    const Renglon renglones[] = {{1, false}, {1, false}, {2, false}, {1, true}, {2, false}, {3, false}, {3, false}};
    for (const Renglon& x : renglones) {
        kv::payroll::RenglonHoja r;
        r.empleado = x.empleado;
        for (auto& v : r.conceptos) v.fecha = QDate(1899, 12, 30);
        r.conceptos[5].unidades = 1;
        if (x.conSeis) r.conceptos[6].unidades = 1; // refused after concept 5 took number 3
        EXPECT_EQ(doc.importar(r, 4), !x.conSeis) << x.empleado;
    }
    EXPECT_EQ(filas(), (QStringList{"1/5/1", "2/5/1", "3/5/1", "1/5/2", "2/5/3", "3/5/5"}));
}

// The number an import keeps for the document goes when the same object writes otherwise: a row
// saved, renumbered or deleted between two imported rows is counted as the document now stands.
TEST_P(CapturaDocumentoTest, AnImportAfterOtherWritesOfTheSameDocumentNumbersAsItNowStands)
{
    const DocumentoPrenomina doc(clave);
    kv::payroll::RenglonHoja r;
    r.empleado = 1;
    for (auto& v : r.conceptos) v.fecha = QDate(1899, 12, 30);
    r.conceptos[5].unidades = 1;
    ASSERT_TRUE(doc.importar(r, 4));
    ASSERT_TRUE(doc.importar(r, 4)); // a repeat: the document's number is read and kept (2)
    MovimientoPrenomina m;
    m.empleado = 2;
    m.concepto = 20;
    m.unidades = 1;
    m.inicio = QDate(2026, 3, 2);
    ASSERT_TRUE(doc.guardar(m)); // above the document: 3
    ASSERT_TRUE(doc.importar(r, 4));
    EXPECT_EQ(filas(), (QStringList{"1/5/1", "1/5/2", "2/20/3", "1/5/4"}));
    ASSERT_TRUE(doc.reordenar()); // 1, 2, 3 by employee and concept: 1/5 takes 1-3, 2/20 takes 4
    ASSERT_TRUE(doc.importar(r, 4));
    EXPECT_EQ(filas(), (QStringList{"1/5/1", "1/5/2", "1/5/3", "2/20/4", "1/5/5"}));
}

KV_DB_TEST_SUITE(CapturaDocumentoTest);
