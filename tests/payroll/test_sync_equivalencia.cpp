// The two roads of the payroll synchronisation against each other: one payroll dataset written as
// an export file and as a payroll database fills the same company tables; and the write-back into
// the payroll database of the edition that keeps shifts and the vacation roster there, inside a
// whole database run.
#include "SyncBaseFixture.h"
#include "core/Db.h"
#include "core/Gzip.h"
#include "core/Insta.h"
#include "core/Schema.h"
#include "core/Secrets.h"
#include "core/Sql.h"
#include "payroll/sync/CorridaBase.h"
#include "payroll/sync/ImportaArchivo.h"

#include <QFile>
#include <QSet>

using namespace kvtest;
using kv::payroll::CorridaBase;

namespace syncEquivalencia {

// Fixture that leaves the payroll tables empty but complete, with one company pointing at them.
// Each test adds its own payroll rows through externa, then compares or inspects both databases.
class EquivalenciaTest : public SyncBaseTest {
protected:
    void SetUp() override
    {
        SyncBaseTest::SetUp();
        // The base SetUp can skip or fail without ending this function, and the tables below need
        // the payroll connection it opens.
        if (IsSkipped() || HasFatalFailure()) return;
        tabla("CATALOGO EMPLEADOS");
        tabla("CATALOGO PERIODOS");
        tabla("CATALOGO PUESTOS");
        tabla("CATALOGO CENTROS DE COSTOS");
        tabla("CATALOGO NOMINAS");
        tabla("CATALOGO CONCEPTOS");
        tabla("CATALOGO CONTRATISTAS");
        tabla("INSTALACION DE BASES DE PAGO POR ANTIGUEDAD");
        tabla("INSTALACION DE CLASES LABORALES");
        tabla("CATALOGO DATOS ADICIONALES");
        tabla("Configuracion de Empresa");
        tabla("CATALOGO EMPLEADOS DATOS ADICIONALES");
        tabla("INSTALACION DE EMPRESA");
        tabla("REGISTRO");
        // Not taken from the schema catalogue but declared here in full. It stays empty, which
        // agrees with the blank movement history in the export lines.
        externa(QStringLiteral("CREATE TABLE [Catalogo Empleados Movimientos] (MTRAB INTEGER, MTIPO VARCHAR(1), MFECHA TIMESTAMP)"));
        empresa(QStringLiteral("INSERT INTO [INSTALACION DE EMPRESA] (Modulos) VALUES ('NNNNNNNNNNNNNNNNNNNN')"));
        // The catalogue row has to suit the engine: a path in Nomina for SQLite, or database,
        // server, user and sealed password for PostgreSQL.
        if (GetParam() == Engine::Sqlite) {
            empresa(QStringLiteral("INSERT INTO [CATALOGO EMPRESAS] (Clave, Nombre, TIPOBD, Nomina) VALUES (1, 'Uno', 'A', ?)"), {base.archivo});
        } else {
            empresa(QStringLiteral("INSERT INTO [CATALOGO EMPRESAS] (Clave, Nombre, TIPOBD, Nomina, BDSERVER, BDUSUARIO, BDPASS) "
                                   "VALUES (1, 'Uno', 'S', ?, ?, ?, ?)"),
                    {base.baseDatos, base.servidor, base.usuario, Secrets::seal(base.password)});
        }
    }
    // The edition is a static value shared by the whole process. A test that changes it would
    // switch the write-back on for the tests after it, so it goes back to 0, the standard product.
    void TearDown() override
    {
        Insta::swEmpresa = 0;
        SyncBaseTest::TearDown();
    }
    // A payroll table as the company declares it, with the columns the run reads that the
    // company does not keep added as texts.
    void tabla(const char* nombre)
    {
        // Statements are created in the dialect of the payroll connection, from the declaration
        // the company uses for its own table.
        const kv::schema::Table* t = kv::schema::catalogue().find(QString::fromLatin1(nombre));
        ASSERT_TRUE(t) << nombre;
        for (const QString& s : kv::schema::catalogue().createStatements(*t, base.c.provider())) externa(s);
        QSet<QString> hay;
        // The condition 1 = 0 returns no rows but still gives the field names, so the check works
        // on the columns the table really has after creation.
        nRecordset rs = base.c.open(QStringLiteral("SELECT * FROM [%1] WHERE 1 = 0").arg(t->name));
        for (int i = 0; i < rs.fieldCount(); ++i) hay << rs.fieldName(i).toUpper();
        // A table without an entry in m_leidas, such as CATALOGO PERIODOS, gives an empty list and
        // gets no added columns.
        for (const QString& c : m_leidas.value(QString::fromLatin1(nombre)))
            if (!hay.contains(c.toUpper())) externa(QStringLiteral("ALTER TABLE [%1] ADD COLUMN %2 VARCHAR(100)").arg(t->name, c));
    }
    // Every row of a company table in key order, each column as "NAME=value".
    QStringList filas(const QString& tabla, const QString& orden)
    {
        // Turns a table into text that can be compared row by row. The caller passes an order that
        // covers the key, otherwise equal tables could give different lists.
        QStringList r;
        nRecordset rs = cnn().open(QStringLiteral("SELECT * FROM [%1] ORDER BY %2").arg(tabla, orden));
        // A failed query would give no rows and look like an empty table, so it is reported here.
        EXPECT_TRUE(rs.ok()) << tabla.toStdString();
        for (; !rs.eof(); rs.moveNext()) {
            QStringList f;
            for (int i = 0; i < rs.fieldCount(); ++i) {
                const QVariant v = rs.value(i);
                // NULL gets a mark of its own, so a column one road leaves NULL and the other
                // fills with an empty text counts as a difference.
                QString t = v.isNull() ? QStringLiteral("<nulo>") : v.toString();
                // Dates are put in ISO form, so two values compare by their moment and not by how
                // the driver happens to present them.
                if (v.typeId() == QMetaType::QDateTime || v.typeId() == QMetaType::QDate) t = nConnection::toDateTime(v).toString(Qt::ISODate);
                f << rs.fieldName(i).toUpper() + QLatin1Char('=') + t;
            }
            // The bar is also what the comparison splits on, so no value in the dataset may
            // contain one: it would shift the columns after it.
            r << f.join(QLatin1Char('|'));
        }
        return r;
    }
    // Writes an export file as the importer expects it: a version line first, then the given
    // lines, joined with CR LF, encoded in UTF-8 and compressed with gzip. A second call in the
    // same test overwrites the file.
    QString archivo(const QStringList& lineas)
    {
        const QByteArray texto = (QStringList{QStringLiteral("Paylorn exportación 2.0")} + lineas).join(QStringLiteral("\r\n")).toUtf8();
        const QString ruta = m_dir.filePath(QStringLiteral("nomina.ASA"));
        QFile f(ruta);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(kv::gzip::compress(texto));
        // The file object is destroyed on return, which flushes and closes it before the caller
        // opens the path.
        return ruta;
    }
    // The columns the run selects from each payroll table.
    QHash<QString, QStringList> m_leidas = {
        {QStringLiteral("CATALOGO EMPLEADOS"),
         {"NTRAB", "NNOM", "NCCTO", "NTURNO", "NPUESTO_DESC", "NAFIL", "NDEP", "NVIGENTE", "NRFC", "NFECA", "NCL", "NNOMI", "NPUESTO_NO",
          "NFNACIMIENTO", "NSDO", "NIMSS_MOVTOS", "NPROPS", "NUMF", "NCURP", "NSM", "NPUESTO_E", "NEMPFECA", "NEMPFECB", "NDISP1",
          "NDISP2", "NDISP3", "NDISP4", "NDISP5", "NFECANT", "NFECV", "NCONTRATISTA", "NAGRUPACION", "NSEXO", "NENTNAC",
          "NDATOS_ADICIONALES", "NDISP6", "NDISP7", "NDISP8", "NDISP9", "NDISP10", "NISPT"}},
        {QStringLiteral("CATALOGO PUESTOS"), {"CVEID", "ISHDESC"}},
        {QStringLiteral("CATALOGO CENTROS DE COSTOS"), {"CCTO_ID", "CUENTA1", "CUENTA2", "CUENTA3", "ICDCL", "ICDCONC", "ICDNOM", "ICDSM", "NIVEL"}},
        {QStringLiteral("CATALOGO NOMINAS"),
         {"CVENOM", "IEF", "IMPTO_NOMINA_BASE", "INFALTAS", "INOAHOR", "INOCL", "INOCONC", "INODESP", "INODIAS", "INOESTA", "INOIMPI",
          "INOIMPO", "INONOM", "INOPORC", "INOPORC_TOPE", "INOPORI", "INORP", "INORTP", "INOSM", "IRPDIRE", "IRPMUNI", "IRPNOMB",
          "SDO_NOMINAL_CUOTA", "SDO_NOMINAL_PORCENTAJE", "SDO_NOMINAL_PORCENTAJE2", "SDO_NOMINAL_PORCENTAJE3", "SDO_NOMINAL_TOPE",
          "SDO_NOMINAL_TOPE2", "SDO_NOMINAL_TOPE3"}},
        {QStringLiteral("CATALOGO CONCEPTOS"),
         {"IDCONC", "Adiciona7mo", "BASE", "DISPTC", "Filtro_Nomina", "ICAJUS", "ICCGON3", "ICCTAA", "ICCTAC", "ICCTAF", "ICCTAP",
          "ICDESFASE", "ICDIAS", "ICDTOPE", "ICFORO", "ICFORU", "ICIFCVE", "ICIFEXE", "ICIMCVE", "ICNOM", "ICPAGT", "ICPAGV", "ICPDIA",
          "ICPROV", "ICRUCVE", "ICTURNO", "ICVACA", "ImprimirEn", "ImpuestoSustitutivo", "PrevisionSocial"}},
        {QStringLiteral("CATALOGO CONTRATISTAS"), {"CVE", "NOMBRE", "ACTIVO", "AGRUPACION"}},
        {QStringLiteral("INSTALACION DE BASES DE PAGO POR ANTIGUEDAD"), {"CVEID", "Nombre", "Fechas", "Importe1", "Importe2"}},
        {QStringLiteral("INSTALACION DE CLASES LABORALES"),
         {"IDCLASE", "ICLNOM", "IPEPVAC", "IPVDIAS1", "IPVDIAS2", "IPVDIAS3", "IGANUM", "IGRDIAS1", "IGRDIAS2", "IGRDIAS3", "IDTIPO"}},
        {QStringLiteral("CATALOGO DATOS ADICIONALES"), {"CVETIPO", "CVEID", "DESCRIPCION", "CODIF1", "CODIF2"}},
        {QStringLiteral("CATALOGO EMPLEADOS DATOS ADICIONALES"),
         {"ANTRAB", "ACALLE", "ACOL", "ACODP", "APOB", "TEL", "ASEX", "ABENN1", "ABENN2", "ABENN3", "ABENN4", "ABENN5", "ABENP1",
          "ABENP2", "ABENP3", "ABENP4", "ABENP5", "AMUNI", "AEFN", "AFECN", "APADRE", "AMADRE", "ATALL1", "ATALL2", "ATALL3", "DISPON1",
          "DISPON2", "VIA", "NUMERO", "TIPOVIVIENDA", "ENTRADA", "PISO", "DEPARTAMENTO", "ESTADO", "MUNICIPIO", "EdoCivil"}},
        {QStringLiteral("INSTALACION DE EMPRESA"), {"Modulos"}},
    };
};

// The payroll dataset both roads carry: per table, the payroll database's row (columns and values)
// and the export file's line for the same row, fields in the file's order.
struct FilaNomina {
    const char* tabla;
    // Paired with valores by position, so both lists need the same length: the INSERT gets one
    // placeholder for each column here.
    QStringList columnas;
    QVariantList valores;
    // Must describe the same row as columnas and valores. A change made on one side only makes the
    // two roads differ for no fault of the import.
    QString linea;
};

// The export format writes a missing date as the zero date, in day/month/year. The database row
// leaves such a column NULL, and both must end as the same value in the company.
QString fechaCero()
{
    return Sql::zeroDate().toString(QStringLiteral("dd/MM/yyyy"));
}

// An employee's export line: 34 fields from NTRAB to NENTNAC, the movement history (none here:
// 140 blanks), the additional-data text, NDISP6..NDISP10 and the trailing bar.
QString lineaEmpleado(const QMap<int, QString>& campos)
{
    // Fields are numbered from 0 in the file's order, and campos names only those that differ from
    // the default.
    QStringList f;
    for (int i = 0; i <= 40; ++i) {
        // The date positions: NFECA 9, NFNACIMIENTO 13, NEMPFECA 21, NEMPFECB 22, NFECANT 28 and
        // NFECV 29. Left out of campos, they get the zero date, while NVIGENTE at 7 gets "0" and
        // other fields stay empty.
        const bool fecha = i == 9 || i == 13 || i == 21 || i == 22 || i == 28 || i == 29;
        f << campos.value(i, fecha ? fechaCero() : (i == 7 ? QStringLiteral("0") : QString()));
    }
    // Set after the loop, so the movement history is blank whatever campos says for position 34.
    f[34] = QString(140, QLatin1Char(' '));
    // The empty last element makes the join end with a bar: 42 elements, 41 bars.
    f << QString();
    return f.join(QLatin1Char('|'));
}

// Builds a line of the given number of fields, empty except at the positions in puestos. With 9
// fields and 0, 6 and 8 set to 10, PLANTA and 2 it gives "10||||||PLANTA||2". A position at or
// beyond the number of fields is ignored.
QString lineaVacia(int campos, const QMap<int, QString>& puestos)
{
    QStringList f;
    for (int i = 0; i < campos; ++i) f << puestos.value(i);
    return f.join(QLatin1Char('|'));
}

// Rows of one table must stand together, because the test opens a new file section whenever the
// table name changes. Employee 1 has many columns filled, with accented letters, while employee 2
// has few, so the defaults for missing values are compared as well.
QList<FilaNomina> datosNomina()
{
    // Midnight times, since the file carries only the day. The hiring date appears there as
    // 04/03/2019: read month first it would become 3 April and the tables would differ.
    const QDateTime alta(QDate(2019, 3, 4), QTime(0, 0)), nacimiento(QDate(1990, 12, 31), QTime(0, 0));
    return {
        {"CATALOGO EMPLEADOS",
         {"NTRAB", "NNOM", "NCCTO", "NTURNO", "NDEP", "NVIGENTE", "NRFC", "NFECA", "NCL", "NNOMI", "NPUESTO_NO", "NFNACIMIENTO", "NSDO",
          "NCURP", "NEMPFECA", "NDISP1", "NSEXO", "NISPT"},
         {qlonglong(1), QStringLiteral("PÉREZ ÑUÑEZ JOSÉ"), 10, 2, 3, 1, QStringLiteral("PEJJ900101"), alta, 1, 1001, 1, nacimiento,
          QStringLiteral("250.5"), QStringLiteral("PEJJ901231HDFRRS01"), alta, QStringLiteral("77"), QStringLiteral("M"), QStringLiteral("N")},
         lineaEmpleado({{0, "1"}, {1, "PÉREZ ÑUÑEZ JOSÉ"}, {2, "10"}, {3, "2"}, {6, "3"}, {7, "1"}, {8, "PEJJ900101"}, {9, "04/03/2019"},
                        {10, "1"}, {11, "1001"}, {12, "1"}, {13, "31/12/1990"}, {14, "250.5"}, {18, "PEJJ901231HDFRRS01"},
                        {21, "04/03/2019"}, {23, "77"}, {32, "M"}})},
        {"CATALOGO EMPLEADOS",
         {"NTRAB", "NNOM", "NCCTO", "NDEP", "NVIGENTE", "NNOMI", "NEMPFECA", "NISPT"},
         {qlonglong(2), QStringLiteral("LUNA ANA"), 10, 3, 1, 2001, alta, QStringLiteral("N")},
         lineaEmpleado({{0, "2"}, {1, "LUNA ANA"}, {2, "10"}, {6, "3"}, {7, "1"}, {11, "2001"}, {21, "04/03/2019"}})},
        {"CATALOGO PERIODOS",
         {"IPNO", "IPTIPO", "IPFECF", "IPFECI", "IPMES", "IPMESP", "IPNOM"},
         {1, 1, QDateTime(QDate(2024, 1, 7), QTime(0, 0)), QDateTime(QDate(2024, 1, 1), QTime(0, 0)), 1, QStringLiteral("1"), QStringLiteral("Semana 1")},
         QStringLiteral("1|1|07/01/2024|01/01/2024|1|1|Semana 1")},
        {"CATALOGO PERIODOS",
         {"IPNO", "IPTIPO", "IPFECF", "IPFECI", "IPMES", "IPMESP", "IPNOM"},
         {1, 2, QDateTime(QDate(2024, 1, 15), QTime(0, 0)), QDateTime(QDate(2024, 1, 1), QTime(0, 0)), 1, QStringLiteral("1"), QStringLiteral("Quincena 1")},
         QStringLiteral("1|2|15/01/2024|01/01/2024|1|1|Quincena 1")},
        {"CATALOGO PUESTOS", {"CVEID", "ISHDESC"}, {1, QStringLiteral("OPERADOR")}, QStringLiteral("1|OPERADOR|")},
        {"CATALOGO CENTROS DE COSTOS", {"CCTO_ID", "ICDNOM", "NIVEL"}, {10, QStringLiteral("PLANTA"), QStringLiteral("2")},
         lineaVacia(9, {{0, "10"}, {6, "PLANTA"}, {8, "2"}})},
        {"CATALOGO NOMINAS", {"CVENOM", "INONOM"}, {1001, QStringLiteral("Semanal")}, lineaVacia(29, {{0, "1001"}, {12, "Semanal"}})},
        {"CATALOGO CONCEPTOS", {"IDCONC", "ICNOM", "ICPDIA", "ICDIAS", "ICVACA", "Adiciona7mo"},
         {5, QStringLiteral("Sueldo"), 1, QStringLiteral("S"), QStringLiteral("N"), 0},
         lineaVacia(30, {{0, "5"}, {1, "0"}, {19, "Sueldo"}, {22, "1"}, {12, "S"}, {26, "N"}, {28, "0"}, {29, "0"}})},
        {"CATALOGO DATOS ADICIONALES", {"CVETIPO", "CVEID", "DESCRIPCION", "CODIF1"}, {1, 4, QStringLiteral("Norte"), QStringLiteral("N")},
         QStringLiteral("1|4|Norte|N|")},
        {"CATALOGO EMPLEADOS DATOS ADICIONALES", {"ANTRAB", "ACALLE", "TEL", "AFECN", "ESTADO"},
         {qlonglong(1), QStringLiteral("Hidalgo 5"), QStringLiteral("555"), nacimiento, 9},
         lineaVacia(36, {{0, "1"}, {1, "Hidalgo 5"}, {5, "555"}, {19, "31/12/1990"}, {33, "9"}})},
    };
}

// Both roads leave every column of these tables alike, keys and row order included.
TEST_P(EquivalenciaTest, SameRowsFromTheFileAndFromTheDatabaseGiveTheSameTables)
{
    // Each entry goes both ways in one pass: its line into the export file and its values into the
    // payroll database. The file is imported first and its result kept as text, then the tables
    // are emptied and filled again from the database.
    const QList<FilaNomina> datos = datosNomina();
    QStringList lineas;
    QString seccion;
    QStringList cuerpo;
    // Closes the section in progress: a heading with the table name and the number of lines, such
    // as "[CATALOGO EMPLEADOS]2", followed by the lines. On the first call there is no section yet
    // and nothing is written.
    auto cierra = [&] {
        if (seccion.isEmpty()) return;
        lineas << QStringLiteral("[%1]%2").arg(seccion).arg(cuerpo.size()) << cuerpo;
        cuerpo.clear();
    };
    for (const FilaNomina& d : datos) {
        if (seccion != QString::fromLatin1(d.tabla)) {
            // Has to run before seccion changes, because the heading takes the old name.
            cierra();
            seccion = QString::fromLatin1(d.tabla);
        }
        cuerpo << d.linea;
        QStringList marcas(d.columnas.size(), QStringLiteral("?"));
        externa(QStringLiteral("INSERT INTO [%1] (%2) VALUES (%3)").arg(seccion, d.columnas.join(QLatin1Char(',')), marcas.join(QLatin1Char(','))),
                d.valores);
    }
    // The loop closes a section only when the next one begins, so the last one is closed here.
    // Without this call it would be absent from the file.
    cierra();

    // The order given for each table is its key, which makes the row order the same after both
    // roads.
    const struct {
        const char* tabla;
        const char* orden;
    } tablas[] = {
        {"CATALOGO EMPLEADOS", "NTRAB"},
        {"CATALOGO PERIODOS", "IPTIPO, IPNO"},
        {"CATALOGO PUESTOS", "CVEID"},
        {"CATALOGO CENTROS DE COSTOS", "CCTO_ID"},
        {"CATALOGO NOMINAS", "CVENOM"},
        {"CATALOGO CONCEPTOS", "IDCONC"},
        {"CATALOGO DATOS ADICIONALES", "CVETIPO, CVEID"},
        {"CATALOGO EMPLEADOS DATOS ADICIONALES", "ANTRAB"},
    };
    // A copy of all compared tables as text, independent of the database, so it outlasts the
    // DELETE between the two roads.
    auto foto = [&] {
        QMap<QString, QStringList> r;
        for (const auto& t : tablas) r.insert(QString::fromLatin1(t.tabla), filas(QString::fromLatin1(t.tabla), QString::fromLatin1(t.orden)));
        return r;
    };

    // The importer is built on this writer, so the writer is declared first and destroyed last.
    kv::payroll::EscritorTablas e;
    kv::payroll::ImportaArchivo imp(e);
    ASSERT_EQ(imp.IMPORTAR(archivo(lineas)), kv::payroll::ImportaArchivo::Fin::Finalizada);
    const QMap<QString, QStringList> porArchivo = foto();
    // Without this the second road would find the rows of the first, and anything it failed to
    // write would still look right.
    for (const auto& t : tablas) empresa(QStringLiteral("DELETE FROM [%1]").arg(QString::fromLatin1(t.tabla)));

    CorridaBase c;
    c.empresas = CorridaBase::cargarEmpresas();
    ASSERT_EQ(c.empresas.size(), 1);
    EXPECT_TRUE(c.ImportarBd());
    // The run's own error texts are added to the message, since the number alone would not say
    // which table failed.
    EXPECT_EQ(c.resultado, 0) << c.errores.join(QLatin1Char('\n')).toStdString();
    const QMap<QString, QStringList> porBase = foto();

    for (const auto& t : tablas) {
        const QString n = QString::fromLatin1(t.tabla);
        const QStringList a = porArchivo.value(n), b = porBase.value(n);
        // Two empty lists would compare as equal, so a table that neither road filled has to fail
        // here.
        EXPECT_FALSE(a.isEmpty()) << t.tabla;
        // Fatal, because the loop below reads both lists with the same index.
        ASSERT_EQ(a.size(), b.size()) << t.tabla;
        for (int i = 0; i < a.size(); ++i) {
            const QStringList ca = a[i].split(QLatin1Char('|')), cb = b[i].split(QLatin1Char('|'));
            for (int k = 0; k < ca.size(); ++k) {
                // The payroll company number: the file names no company, the run gives its own.
                if (ca[k].startsWith(QLatin1String("NEMP="))) continue;
                // value(k) gives an empty text when the database road has fewer columns, so a
                // short row fails the comparison instead of reading past its end.
                EXPECT_EQ(ca[k].toStdString(), cb.value(k).toStdString()) << t.tabla << " fila " << i;
            }
        }
    }
}

// The edition that keeps shifts and the vacation roster in the payroll database writes them back
// at the end of the company's run, after the employees came in: the company's shift (not the
// payroll's) of each active employee, and the roster of the company's year. A roster the payroll
// table cannot take fails that step alone: the run ends with errors, the payroll roster is kept.
TEST_P(EquivalenciaTest, ShiftAndRosterWriteBackInsideTheDatabaseRun)
{
    // Employee 1 is new to the company and keeps the payroll's shift 4. Employee 2 is already
    // there on shift 8, which wins over the payroll's 6. Employee 3 is terminated and not written.
    // Roster texts read employee/year/period/key/comment: only the 2024 rows go across, and they
    // replace the payroll's row of 2023. If the roster fails, the shifts stay written.
    const struct {
        const char* caso;
        int edicion;
        bool rolCompleto;
        QStringList turnos;
        QStringList roles;
        int resultado;
    } casos[] = {
        {"edición con escritura", Insta::kEdicion121, true, {"1=4", "2=8", "3=baja"}, {"1/2024/1/10/d'Arc", "1/2024/2/20/"}, 0},
        {"rol que la nómina no acepta", Insta::kEdicion121, false, {"1=4", "2=8", "3=baja"}, {"9/2023/1/0/"}, 2},
        {"producto estándar", 0, true, {"1=viejo", "2=", "3=baja"}, {"9/2023/1/0/"}, 0},
    };
    for (const auto& k : casos) {
        // Read while the run is under way, so it is set before ImportarBd in every round.
        Insta::swEmpresa = qint16(k.edicion);
        externa(QStringLiteral("DELETE FROM [CATALOGO EMPLEADOS]"));
        // Dropped and not just emptied, because its columns change from case to case. IF EXISTS
        // covers the first round, where the table has not been created yet.
        externa(QStringLiteral("DROP TABLE IF EXISTS [Registro de Roles Vacacionales]"));
        empresa(QStringLiteral("DELETE FROM [CATALOGO EMPLEADOS]"));
        empresa(QStringLiteral("DELETE FROM [REGISTRO DE ROLES VACACIONALES2]"));
        boxes().clear();
        // Number, active flag, NTURNO and NDISP7. The last one is where the write-back puts the
        // company's shift, so its starting text shows whether it was touched.
        for (const auto& e : {std::tuple{1, 1, 4, "viejo"}, std::tuple{2, 1, 6, ""}, std::tuple{3, 0, 5, "baja"}})
            externa(QStringLiteral("INSERT INTO [CATALOGO EMPLEADOS] (NTRAB, NNOM, NVIGENTE, NTURNO, NDISP7, NNOMI, NISPT) "
                                   "VALUES (?, 'Nombre', ?, ?, ?, 1001, 'N')"),
                    {qlonglong(std::get<0>(e)), std::get<1>(e), std::get<2>(e), QString::fromLatin1(std::get<3>(e))});
        // With rolCompleto false the table lacks RolPeriodoPago, and that is what makes the roster
        // step fail in the second case.
        externa(QStringLiteral("CREATE TABLE [Registro de Roles Vacacionales] (RolEmpCve INTEGER, RolYear INTEGER, RolPeriodos INTEGER, "
                               "PeriodoClave INTEGER, PeriodoRol INTEGER, PeriodoTipo INTEGER, PeriodoS20 INTEGER, "
                               "PeriodoComplemento INTEGER, PeriodoFecha DOUBLE PRECISION, RolComentario VARCHAR(255), "
                               "RolUsuario INTEGER, RolFechaMod TIMESTAMP, RolAntiguedad VARCHAR(50), RolPeriodoAnterior INTEGER, "
                               "RolEstatus INTEGER, RolTipoNomina INTEGER")
                + (k.rolCompleto ? QStringLiteral(", RolPeriodoPago INTEGER)") : QStringLiteral(")")));
        // A row from before the run: it must be gone after a successful write-back and still be
        // there when the step fails or does not take place.
        externa(QStringLiteral("INSERT INTO [Registro de Roles Vacacionales] (RolEmpCve, RolYear, RolPeriodos) VALUES (9, 2023, 1)"));
        // The company already has employee 2, on a shift of its own.
        empresa(QStringLiteral("INSERT INTO [CATALOGO EMPLEADOS] (NTRAB, NNOM, NVIGENTE, NTURNO, NEMP) VALUES (2, 'Nombre', 1, 8, 1)"));
        // PeriodoClave is ten times the period, so 1 gives 10 and 2 gives 20. The apostrophe in
        // "d'Arc" must arrive unchanged, and the 2023 row must stay behind because it belongs to
        // another year.
        for (const auto& r : {std::tuple{1, 2024, 1, "d'Arc"}, std::tuple{1, 2024, 2, ""}, std::tuple{2, 2023, 1, "otro año"}})
            empresa(QStringLiteral("INSERT INTO [REGISTRO DE ROLES VACACIONALES2] (RolEmpCve, RolYear, RolPeriodos, PeriodoClave, "
                                   "RolComentario, RolFechaMod) VALUES (?,?,?,?,?,?)"),
                    {qlonglong(std::get<0>(r)), std::get<1>(r), std::get<2>(r), std::get<2>(r) * 10, QString::fromLatin1(std::get<3>(r)),
                     QStringLiteral("2024-02-01 10:30:00")});
        // The company's year, which decides the roster rows that are sent.
        ajuste(QStringLiteral("IGEANO"), QStringLiteral("2024"));

        CorridaBase c;
        c.empresas = CorridaBase::cargarEmpresas();
        EXPECT_TRUE(c.ImportarBd()) << k.caso;
        // A failed write-back shows up here as 2, although ImportarBd still returns true.
        EXPECT_EQ(c.resultado, k.resultado) << k.caso;
        // The employees came in whatever the write-back did.
        EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM [CATALOGO EMPLEADOS]")), 2) << k.caso;

        QStringList turnos;
        // Read from the payroll database, not from the company: the write-back is what is being
        // checked.
        nRecordset rs = base.c.open(QStringLiteral("SELECT NTRAB, NDISP7 FROM [CATALOGO EMPLEADOS] ORDER BY NTRAB"));
        for (; !rs.eof(); rs.moveNext()) turnos << rs.text(QStringLiteral("NTRAB")) + QLatin1Char('=') + rs.text(QStringLiteral("NDISP7")).trimmed();
        EXPECT_EQ(turnos, k.turnos) << k.caso;

        QStringList roles;
        nRecordset ro = base.c.open(QStringLiteral("SELECT * FROM [Registro de Roles Vacacionales] ORDER BY RolEmpCve, RolYear, RolPeriodos"));
        // A NULL PeriodoClave is read as 0 and a NULL comment as an empty text, so the old row
        // appears as "9/2023/1/0/".
        for (; !ro.eof(); ro.moveNext())
            roles << QStringLiteral("%1/%2/%3/%4/%5").arg(ro.toLong(QStringLiteral("RolEmpCve"))).arg(ro.toLong(QStringLiteral("RolYear")))
                         .arg(ro.toLong(QStringLiteral("RolPeriodos"))).arg(ro.toLong(QStringLiteral("PeriodoClave")))
                         .arg(ro.text(QStringLiteral("RolComentario")));
        EXPECT_EQ(roles, k.roles) << k.caso;
        // A transaction left open here would still hold the changes of this case when the next
        // round deletes rows and drops the roster table.
        EXPECT_EQ(base.c.transactionDepth(), 0) << k.caso;

        bool lineaTurnos = false, lineaRoles = false;
        for (const auto& l : c.resumen) {
            // Titles are compared whole, and both end with a blank after the bracket.
            if (l.titulo == QStringLiteral("[ACTUALIZANDO TURNOS EN PAYLORN] ")) {
                lineaTurnos = true;
                EXPECT_EQ(l.cuentas.leidos, 2) << k.caso; // the company's active employees
            }
            lineaRoles = lineaRoles || l.titulo == QStringLiteral("[TRASPASANDO ROLES VACACIONALES] ");
        }
        // Both steps appear in the summary just when the edition writes back. That includes the
        // case where the roster is refused, since the step was started.
        EXPECT_EQ(lineaTurnos, k.edicion != 0) << k.caso;
        EXPECT_EQ(lineaRoles, k.edicion != 0) << k.caso;
    }
}

// Runs both tests once for each engine, which they and the fixture read with GetParam.
KV_DB_TEST_SUITE(EquivalenciaTest);

} // namespace syncEquivalencia
