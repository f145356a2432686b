/*
 * Lets the user move through the employees and capture their disability periods in a grid, in two
 * editions that share this code and part ways on m_zeltamora. The bar reads an employee,
 * nBarra1_Leer fills the heading, and refill loads the rows of REGISTRO VACACIONES. A row is
 * edited in boxes laid over it: editarRenglon copies the cells into them, validar checks them, and
 * terminarRenglon writes the differences back and marks the row. Grabar later stores the marked
 * rows, so edits stay in the grid until then, whereas a deletion acts at once. m_fila holds the
 * row under edit and must be set before the checks run.
 */
#include "attendance/PRO_CAPINCA.h"

#include "attendance/FotoEmpleado.h"

#include "attendance/ImportaIncapacidades.h"
#include "core/CeldaImport.h"
#include "controls/nBarra.h"
#include "controls/nButton.h"
#include "controls/nCheck.h"
#include "controls/nFrame.h"
#include "controls/nGrid.h"
#include "controls/nLabel.h"
#include "controls/nText.h"
#include "core/FiltroEmpleados.h"
#include "core/MsgBox.h"
#include "core/RutinasAsistencia.h"
#include "core/Sql.h"
#include "core/SqlEjecuta.h"
#include "core/cAuditoria.h"
#include "core/mEngine.h"
#include "core/sPrinter.h"
#include "core/tConfigEmpresa.h"
#include "core/tUsuarios.h"
#include "core/ui/Constructor.h"
#include "personnel/NOM_EMPLEADOS_LOCALIZA.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace Incapacidades;

namespace {

const QString kModCapInca = QStringLiteral("PRO_CAPINCA");
// Column widths in the grid's pixels; 0 hides the column.
const int kAnchosInca[18] = {75, 170, 150, 130, 75, 40, 75, 90, 85, 0, 0, 0, 18, 90, 0, 0, 0, 0};
// Same order as kAnchosInca and the titles in the constructor. This set hides the Secuela, Nómina
// and Usuario columns and shows the last two, which the other set hides.
const int kAnchosZeltamora[18] = {75, 170, 0, 130, 75, 40, 75, 0, 85, 0, 0, 0, 18, 0, 0, 0, 200, 110};

// The day zero a row never changed keeps reads as no date, however the engine hands it back (a
// date, a date-time or a text).
QDate fechaDe(const QVariant& v)
{
    QDate d;
    // Dates and date-times are taken directly; other types, such as text, go through the
    // connection's own conversion.
    if (v.typeId() == QMetaType::QDate) d = v.toDate();
    else if (v.typeId() == QMetaType::QDateTime) d = v.toDateTime().date();
    else d = nConnection::toDateTime(v).date();
    // A zero date comes back as a null QDate, so callers need to test isValid alone.
    return d.isValid() && !Sql::isZeroDate(d) ? d : QDate();
}

} // namespace

// m_salida is the index of the last box in the row editor, 13 or 11. Boxes 1 to m_salida - 1 edit
// cells, while box 0 and box m_salida are stops that catch the focus leaving the row.
PRO_CAPINCA::PRO_CAPINCA(bool zeltamora, QWidget* parent) : QWidget(parent), m_zeltamora(zeltamora), m_salida(zeltamora ? 13 : 11)
{
    setObjectName(zeltamora ? QStringLiteral("PRO_CAPINCAZELTAMORA") : QStringLiteral("PRO_CAPINCA"));
    setWindowTitle(QStringLiteral("Captura de incapacidades"));
    ui::Constructor b(this);

    nBarra1 = new nBarra(this);
    nBarra1->setObjectName(QStringLiteral("nBarra1"));
    ntxtEmpCve = b.texto(this, {"ntxtEmpCve", nText::GetId, zeltamora ? "Núm. empleado :" : "Clave empleado:", 1300, 0, 0, 2600, 0,
                                "NTRAB"});
    ntxtEmpCve->setCatalogo(QStringLiteral("EMPLEADOS"));
    ntxtEmpCve->setEditCatalogoNuevos(true);
    nCheck2 = b.casilla(this, {"nCheck2", "Navegar sólo vigentes"});
    nLabel3 = b.etiqueta(this, {"nLabel3", "", 0, 0, 4500});
    lblCtos = b.etiqueta(this, {"lblCtos", "", 0, 0, 4000});
    lblDepto = b.etiqueta(this, {"lblDepto", "", 0, 0, 4000});
    Label1 = b.etiqueta(this, {"Label1", "", 0, 0, 800});
    Label1->setToolTip(QStringLiteral("Empresa de nómina"));
    lblNomina = b.etiqueta(this, {"lblNomina", "", 0, 0, 3000});
    lbVigente = b.etiqueta(this, {"lbVigente", "BAJA", 0, 0, 800});
    lbVigente->hide();
    Label2 = b.etiqueta(this, {"Label2", "", 0, 0, 4000});
    Label2->setVisible(zeltamora);
    lblDepto->setVisible(!zeltamora);
    lblNomina->setVisible(!zeltamora); // edition 751 shows the payroll with its name in Label2
    sFoto = new QLabel(this);
    sFoto->setObjectName(QStringLiteral("sFoto"));
    sFoto->setFixedSize(ui::px(1100), ui::px(1300));
    sFoto->setScaledContents(true);

    // Both editions create all 18 columns and hide the unused ones by width, so a column constant
    // means the same cell in either.
    QList<ui::Columna> cols;
    const char* titulos[18] = {"Fecha cap.", "Ramo - Tipo de incapacidad", "Secuela", "Control", "Fecha apli", "Días", " Fecha fin",
                               "Nómina", "Núm serie.", "Mod.", "FechaApli", "ColFechaFin", "", "Usuario", "Fecha Mod", "Marca Mod",
                               "Observaciones/Diagnostico", "Oficio"};
    const int* anchos = zeltamora ? kAnchosZeltamora : kAnchosInca;
    for (int c = 0; c < 18; ++c) cols << ui::Columna{QString::fromUtf8(titulos[c]), anchos[c]};
    nGrid1 = b.rejilla(this, QStringLiteral("nGrid1"), 0, 0, 0, 0, cols);
    nGrid1->setAllowSort(false);
    nGrid1->setRows(1);

    nLabel2 = b.etiqueta(this, {"nLabel2", "INCAPACIDADES", 0, 0, 2000});
    nlblUserMod = b.etiqueta(this, {"nlblUserMod", "", 0, 0, 6000});
    nlblUserMod->setBackColor(nlblUserMod->palette().color(QPalette::Window)); // a line of text on the window, not a blank box
    nGrid3 = b.rejilla(this, QStringLiteral("nGrid3"), 0, 0, 0, 0,
                       {{QStringLiteral("Fecha modificación"), 130}, {QStringLiteral("Tipo mov"), 120}, {QStringLiteral("Valor"), 160},
                        {QStringLiteral("Usuario"), 120}});
    nGrid3->setAllowInsert(false);
    nGrid3->setAllowDelete(false);
    nGrid3->setAllowEdit(false);
    nGrid3->setAllowSort(false);
    nGrid3->setRows(0);
    nButton1 = b.boton(this, {"nButton1", "Importar Incap."});
    Frame3 = b.marco(this, {"Frame3", "", 0, 0, 0, 0, frCaptionNone});
    nLabel7 = b.etiqueta(Frame3, {"nLabel7", "Importar incapacidades", 0, 0, 2500});
    nText4 = b.texto(Frame3, {"nText4", nText::Alfabetico, "", 0, 0, 0, 5000, 255});
    nText4->setProperty("Filtro", QStringLiteral("Archivo de excel *.xlsx |*.xlsx|"));
    nButton7 = b.boton(Frame3, {"nButton7", "Importar"});

    // ---- layout
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(8, 8, 8, 8);
    // The photo beside the employee's lines.
    auto* cabeza = new QHBoxLayout;
    cabeza->addWidget(sFoto);
    auto* datos = new QVBoxLayout;
    auto* f1 = new QHBoxLayout;
    f1->addWidget(ntxtEmpCve);
    f1->addWidget(nLabel3, 1);
    f1->addWidget(lbVigente);
    f1->addWidget(nCheck2);
    datos->addLayout(f1);
    auto* f2 = new QHBoxLayout;
    f2->addWidget(lblCtos, 1);
    f2->addWidget(lblDepto, 1);
    f2->addWidget(Label1);
    f2->addWidget(lblNomina);
    f2->addWidget(Label2);
    datos->addLayout(f2);
    datos->addStretch();
    cabeza->addLayout(datos, 1);
    raiz->addLayout(cabeza);
    raiz->addWidget(nGrid1, 3);
    auto* f3 = new QHBoxLayout;
    f3->addWidget(nLabel2);
    f3->addWidget(nlblUserMod, 1);
    raiz->addLayout(f3);
    raiz->addWidget(nGrid3, 1);
    auto* fi = new QHBoxLayout(Frame3);
    fi->setContentsMargins(4, 4, 4, 4);
    fi->addWidget(nLabel7);
    fi->addWidget(nText4, 1);
    fi->addWidget(nButton7);
    raiz->addWidget(Frame3);
    Frame3->hide();
    auto* f4 = new QHBoxLayout;
    f4->addWidget(nBarra1);
    f4->addStretch(1);
    f4->addWidget(nButton1);
    raiz->addLayout(f4);
    // Holds the bar at the size it was built with, since the layout could otherwise squeeze it.
    nBarra1->setMinimumSize(nBarra1->size());

    // ---- row editor: one box per visible column over the edited row, a stop on each side
    nFrame1 = new nFrame(this);
    nFrame1->setObjectName(QStringLiteral("nFrame1"));
    nFrame1->setCaptionStyle(frCaptionNone);
    nFrame1->hide();
    const int ultimo = m_salida;
    // Without m_zeltamora box 11 is the closing stop and boxes 12 and 13 are not created, so code
    // that uses 11 and 12 as comment and document must stay behind that flag.
    for (int i = 0; i <= ultimo; ++i) {
        ntext1[i] = new nText(nFrame1);
        ntext1[i]->setObjectName(QStringLiteral("ntext1_%1").arg(i));
        ntext1[i]->setProperty("Index", i);
        ntext1[i]->setBorderStyle(nText::BorderNone);
        ntext1[i]->setGeometry(0, 0, 1, 16);
    }
    for (int i : {1, 5, 7}) {
        ntext1[i]->setEdit(nText::fecha);
        ntext1[i]->setEditPermiteCero(true);
    }
    for (int i : {2, 3, 4, 8}) ntext1[i]->setEdit(nText::ComboList);
    ntext1[6]->setEdit(nText::numeros);
    ntext1[6]->setMaxLength(3);
    ntext1[9]->setMaxLength(11);
    // The end date is not typed: validar derives it from the start date and the days.
    ntext1[7]->setEnabledProperty(false);
    if (m_zeltamora) {
        ntext1[11]->setMaxLength(255);
        ntext1[12]->setMaxLength(50);
    }
    // Gives the column each box edits. The stops have 0, which matches no column because the
    // search below starts at 1.
    const int colDe[14] = {0, ColCaptura, ColTipo, ColSecuela, ColControl, ColInicio, ColDias, ColFin, ColNomina, ColSerie, ColMarca,
                           ColComentario, ColDocto, 0};
    // x runs along the column edges so that each box covers its cell. With widths 75 and 170, the
    // second column starts at 1 + 75 = 76 and the third at 76 + 170 = 246. A hidden column gets a
    // box one pixel wide that is not shown and moves x by nothing.
    int x = 1;
    for (int c = 1; c <= 18; ++c) {
        for (int i = 1; i < ultimo; ++i) {
            if (colDe[i] != c) continue;
            ntext1[i]->setGeometry(x, 0, qMax(1, anchos[c - 1]), 16);
            ntext1[i]->setVisible(anchos[c - 1] > 0);
        }
        x += anchos[c - 1];
    }
    // The closing stop lies just past the last column; it keeps one pixel so that it can still
    // take the focus.
    ntext1[ultimo]->setGeometry(x, 0, 1, 16);
    nFrame1->setGeometry(0, 0, x + 2, 16);
    // The grid is given the frame by its object name, so this text must stay equal to the name set
    // on nFrame1.
    nGrid1->setFrame(QStringLiteral("nFrame1"));
    nGrid1->setFrameMoveable(true);
    b.terminar();

    for (const Entrada& e : listaTipos()) ntext1[2]->AddItem(e.texto, QVariant(), e.codigo);
    ntext1[2]->setListIndex(1);

    connect(nGrid1, &nGrid::RowRequestEdit, this, [this](long& row, long&, bool&) { editarRenglon(row); });
    connect(nGrid1, &nGrid::RowEditBegin, this, [this](long& row, bool&) {
        // A row without a capture date is new. Its date can be typed only then, and only without
        // m_zeltamora; otherwise the box stays closed and the edit begins at the type.
        const bool nueva = !fechaDe(nGrid1->TextMatrix(row, ColCaptura)).isValid();
        ntext1[1]->setEnabledProperty(nueva && !m_zeltamora);
        if (nueva && !m_zeltamora) {
            ntext1[1]->setText(QDate::currentDate());
            ntext1[1]->setFocus(Qt::OtherFocusReason);
        } else {
            ntext1[2]->setFocus(Qt::OtherFocusReason);
        }
    });
    // The stops at both ends are left out, as they hold no value to check or mark.
    for (int i = 1; i < ultimo; ++i) {
        connect(ntext1[i], &nText::Validar, this, [this, i](QVariant& v, bool& cancel) {
            if (!validar(i, v)) cancel = true;
        });
        connect(ntext1[i], &nText::Modificado, this, [this] { marcaModificado(); });
    }
    // Moving past the last box puts the focus on the closing stop and commits the row; moving back
    // before the first puts it on box 0 and drops the edit. The signal comes for the whole
    // application, hence the test that a row is being edited.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (!now || !nGrid1->isRowEdit()) return;
        if (now == ntext1[m_salida]) terminarRenglon();
        else if (now == ntext1[0]) cancelarRenglon();
    });
    connect(nGrid1, &nGrid::Click, this, [this](long& row) { nGrid1_Click(row); });
    connect(nGrid1, &nGrid::Delete, this, &PRO_CAPINCA::nGrid1_Delete);

    connect(nBarra1, &nBarra::Leer, this, &PRO_CAPINCA::nBarra1_Leer);
    // The statement the bar passes is emptied because the rows are stored by Grabar; a row that
    // could not be stored cancels the bar's action.
    connect(nBarra1, &nBarra::Grabar, this, [this](QString& ssql, int&, bool& cancel) {
        ssql.clear();
        if (!Grabar()) cancel = true;
    });
    // Reads the rows again from the table, which discards the edits not yet stored.
    connect(nBarra1, &nBarra::Cancel, this, [this] { refill(); });
    connect(nBarra1, &nBarra::Imprimir, this, [] {
        mEngine::OpenProgram(QStringLiteral("REP_INCAPACIDADES"), {}, QStringLiteral("Verificador de incapacidades"));
    });
    for (auto sig : {&nBarra::Cambio, &nBarra::Otro}) connect(nBarra1, sig, this, [this] { ntxtEmpCve->setFocus(); });
    // A number of zero or less belongs to no employee: the grid goes back to one blank row and the
    // photo is asked for employee 0.
    connect(ntxtEmpCve, &nText::Validar, this, [this](QVariant& v, bool&) {
        if (v.toLongLong() > 0) return;
        nGrid1->Clear();
        nGrid1->setRows(1);
        nGrid1->setRow(nGrid1->Rows());
        presentaFoto(0);
    });
    if (zeltamora) {
        // Edition 751's bar offers the employee search.
        nBarra1->setManualLocalizar(true);
        connect(nBarra1, &nBarra::Localizar, this, &PRO_CAPINCA::nBarra1_Localizar);
    }
    // The choice is kept per user. The new filter has to be in place before InitData runs again
    // with the current number.
    connect(nCheck2, &nCheck::Click, this, [this] {
        m_soloVigentes = nCheck2->Value();
        RutinasAsistencia::RegisterPut(QStringLiteral("SOLOV"), m_soloVigentes ? QStringLiteral("1") : QStringLiteral("0"),
                                       Usuario().USER_ID);
        ntxtEmpCve->setFiltroUsuario(FiltroUsuario());
        nBarra1->InitData(ntxtEmpCve->Text());
    });
    connect(nButton1, &nButton::Click, this, [this] { Frame3->setVisible(!Frame3->isVisible()); });
    connect(nButton7, &nButton::Click, this, &PRO_CAPINCA::importar);

    // ---- load
    m_rutaFotos = RutinasAsistencia::GetRutaFotos();
    // The payroll names are loaded only for the heading that shows them, in the m_zeltamora branch
    // of nBarra1_Leer.
    if (zeltamora) m_nominas.Leer();
    nBarra1->setEnableBaja(false);
    nBarra1->setEnableAlta(false);
    ntxtEmpCve->setText(RutinasAsistencia::RegisterGet(QStringLiteral("PRO_CAPINCA")).toLongLong());
    // Anything other than 1, including a value never stored, leaves the option off.
    m_soloVigentes = RutinasAsistencia::RegisterGet(QStringLiteral("SOLOV"), Usuario().USER_ID).trimmed() == QLatin1String("1");
    nCheck2->setValue(m_soloVigentes);
    ntxtEmpCve->setFiltroUsuario(FiltroUsuario());
    m_nomina.CargarEmpresaNomina();
    nRecordset rs = kv::sql::abrir(QStringLiteral("SELECT CVENOM, INONOM FROM [CATALOGO NOMINAS] ORDER BY CVENOM"), {},
                                   kv::sql::Donde(kModCapInca, QStringLiteral("Form_Load")));
    // The list shows key and name, but the key is the code, which is what editarRenglon and
    // terminarRenglon exchange with the grid.
    for (; !rs.eof(); rs.moveNext())
        ntext1[8]->AddItem(rs.text(QStringLiteral("CVENOM")) + QLatin1Char(' ') + rs.text(QStringLiteral("INONOM")), QVariant(),
                           rs.toLong(QStringLiteral("CVENOM")));
    // The bar is started last: reading an employee uses the photo path, the filter and the payroll
    // names prepared above.
    nBarra1->setAdoTabla(QStringLiteral("CATALOGO EMPLEADOS"));
    nBarra1->InitData(ntxtEmpCve->Text());
}

void PRO_CAPINCA::presentaFoto(long emp)
{
    kv::attendance::presentaFoto(sFoto, emp, m_rutaFotos);
}

void PRO_CAPINCA::nBarra1_Localizar()
{
    if (kv::personnel::NOM_EMPLEADOS_LOCALIZA::LocalizarEnBarra(nBarra1, localizaEmpleado, this)) ntxtEmpCve->setFocus();
}

// Type texts and codes are converted in both directions with this list. Using the other edition's
// list for one direction could turn a text into the wrong code.
const QList<Entrada>& PRO_CAPINCA::listaTipos() const
{
    return m_zeltamora ? tiposZeltamora() : tipos();
}

// Taken from the bar's current record and not from the text box, so a number still being typed
// does not redirect a save or a deletion.
long PRO_CAPINCA::empleado() const
{
    return nBarra1->Registro();
}

// Builds the SQL condition that limits which employees the bar offers: the supervisor's
// permissions, by employee when TIPOPERMISOS is not zero and m_zeltamora is off, and then the
// active flag if asked for.
QString PRO_CAPINCA::FiltroUsuario() const
{
    const tUsuarios& u = Usuario();
    const QString cond = (!m_zeltamora && ConfigEmpresa().TIPOPERMISOS != 0 ? u.PermisosSupevisoresEmpleados() : u.PermisosSupevisores())
                             .trimmed();
    if (!m_soloVigentes) return cond;
    // The joining "and" is added only when there are permissions before it; with none, the active
    // condition stands alone and remains valid SQL.
    return (cond.isEmpty() ? QString() : cond + QStringLiteral(" and ")) + QStringLiteral(" (nvigente = ") + Sql::SqlTrue() +
           QStringLiteral(") ");
}

void PRO_CAPINCA::nBarra1_Leer(nRecordset& rs, int&)
{
    // With no record there is nothing to present, but the grid keeps one blank row.
    if (rs.eof()) {
        nGrid1->Clear();
        nGrid1->setRows(1);
        return;
    }
    lbVigente->setVisible(!rs.toBool(QStringLiteral("NVIGENTE")));
    // The stored name carries slashes, which are shown as blanks.
    nLabel3->setCaption(rs.text(QStringLiteral("NNOM")).replace(QLatin1Char('/'), QLatin1Char(' ')));
    const long ccto = long(rs.toLong(QStringLiteral("NCCTO"))), depto = long(rs.toLong(QStringLiteral("NDEP")));
    presentaFoto(long(rs.toLong(QStringLiteral("NTRAB"))));
    m_nnomi = long(rs.toLong(QStringLiteral("NNOMI")));
    // Kept for Grabar and nGrid1_Delete, which pass it on as the payroll company.
    m_nemp = long(rs.toLong(QStringLiteral("NEMP")));
    Label1->setCaption(m_nemp > 0 ? QString::number(m_nemp) : QString()); // no payroll company: nothing to show
    if (m_zeltamora) {
        // Both keys at the widths of the company's account format; no names.
        QString fmt = ConfigEmpresa().CCDP_FMTO.trimmed();
        // An empty format falls back to two parts of two digits, so centre 7 would show as 07.
        if (fmt.isEmpty()) fmt = QStringLiteral("99 99");
        const int a1 = int(RutinasAsistencia::GetCuenta(fmt, 1).size()), a2 = int(RutinasAsistencia::GetCuenta(fmt, 2).size());
        lblCtos->setCaption(QStringLiteral("CCtos. ") + RutinasAsistencia::PadCero(qlonglong(ccto), a1) + QStringLiteral(" Dep. ")
                            + RutinasAsistencia::PadCero(qlonglong(depto), a2));
        // Buscar has to run before INONOM is read, as it positions the list on the payroll; an
        // unknown payroll shows its number alone.
        Label2->setCaption(QStringLiteral("Nómina: ") + QString::number(m_nnomi) + QLatin1Char(' ')
                           + (m_nominas.Buscar(m_nnomi) ? m_nominas.INONOM.trimmed() : QString()));
        refill();
        return;
    }
    // The names come from the cost-centre catalogue (the engine's table carries rest days only).
    lblCtos->setCaption(QStringLiteral("CCtos.: ") + RutinasAsistencia::PadCero(qlonglong(ccto), 3) + QLatin1Char(' ')
                        + kv::attendance::nombreCentro(long(ccto), 0));
    // The department is looked up together with its centre; the 0 in the call above asks for the
    // name of the centre itself.
    lblDepto->setCaption(QStringLiteral("Depto.: ") + RutinasAsistencia::PadCero(qlonglong(depto), 3) + QLatin1Char(' ')
                         + kv::attendance::nombreCentro(long(ccto), long(depto)));
    // editarRenglon takes the default payroll of a row out of this caption, so the number must
    // stay in it.
    lblNomina->setCaption(QStringLiteral("Nómina: ") + QString::number(m_nnomi));
    refill();
}

// Loads the employee's rows by start date and leaves the grid with no pending change. Painting is
// held back until the end.
void PRO_CAPINCA::refill()
{
    nGrid1->setUpdatesEnabled(false);
    nGrid1->Clear();
    nGrid1->setRows(20);
    long n = 0;
    nRecordset rs = kv::sql::abrir(QStringLiteral("SELECT * FROM [REGISTRO VACACIONES] WHERE REG_EMPCVE = ? ORDER BY REG_FECHAAPLI ASC"),
                                   {qlonglong(empleado())}, kv::sql::Donde(kModCapInca, QStringLiteral("refill")));
    for (; !rs.eof(); rs.moveNext()) {
        ++n;
        // Rows are added in blocks of 20, so row 21 takes the grid to 40; the surplus is cut after
        // the loop.
        if (n > nGrid1->Rows()) nGrid1->setRows(nGrid1->Rows() + 20);
        const int tipo = int(rs.toLong(QStringLiteral("REG_TIPOINC")));
        const QDate inicio = rs.toDate(QStringLiteral("REG_FECHAAPLI"));
        const double dias = rs.toDouble(QStringLiteral("REG_DIAS"));
        // The end day is included: 3 days from 10 March end on 12 March. A fraction of a day is
        // cut off before the sum.
        const QDate fin = inicio.addDays(qint64(dias) - 1);
        nGrid1->setTextMatrix(n, ColCaptura, rs.toDate(QStringLiteral("REG_FECHA")));
        nGrid1->setTextMatrix(n, ColTipo, BuscarTipoInc(tipo, listaTipos()));
        nGrid1->setTextMatrix(n, ColSecuela, Secuela(tipo, int(rs.toLong(QStringLiteral("REG_SECUELA")))));
        nGrid1->setTextMatrix(n, ColControl, CONTROL(int(rs.toLong(QStringLiteral("REG_CONTROL")))));
        nGrid1->setTextMatrix(n, ColInicio, inicio);
        nGrid1->setTextMatrix(n, ColDias, dias);
        nGrid1->setTextMatrix(n, ColFin, fin);
        nGrid1->setTextMatrix(n, ColNomina, rs.toLong(QStringLiteral("REG_NOMI")));
        nGrid1->setTextMatrix(n, ColSerie, rs.text(QStringLiteral("REG_SERIE")));
        // These two hidden columns remember the period as stored. The visible dates may be edited,
        // and saving or deleting still needs to know the old ones.
        nGrid1->setTextMatrix(n, ColInicioPrevio, inicio);
        nGrid1->setTextMatrix(n, ColFinPrevio, fin);
        const long usuario = long(rs.toLong(QStringLiteral("REG_USUARIO")));
        // The conversion to a date filters out the day zero; the date-time itself is written below
        // only when this one is valid.
        const QDate mod = fechaDe(rs.value(QStringLiteral("REG_MODIFICADO")));
        if (usuario > 0 || m_zeltamora) {
            nGrid1->setTextMatrix(n, ColUsuario, Usuario().USER_NAME(int(usuario)));
            if (mod.isValid()) nGrid1->setTextMatrix(n, ColFechaMod, rs.toDateTime(QStringLiteral("REG_MODIFICADO")));
            if (mod.isValid()) nGrid1->setTextMatrix(n, ColMarca, QStringLiteral("M"));
        }
        if (m_zeltamora) {
            nGrid1->setTextMatrix(n, ColComentario, rs.text(QStringLiteral("REG_COMENTARIO")));
            nGrid1->setTextMatrix(n, ColDocto, rs.text(QStringLiteral("REG_DOCTO")));
        }
    }
    // Lets go of the finished query before nGrid1_Click opens another.
    rs = nRecordset();
    // With m_zeltamora one blank row is left at the end for a new entry; otherwise the grid has
    // exactly the rows read.
    nGrid1->setRows(m_zeltamora ? n + 1 : n);
    // Loading is not a change by the user, and Grabar passes these cell flags on as such, so they
    // start out clear.
    for (long r = 1; r <= nGrid1->Rows(); ++r)
        for (int c = 1; c <= 18; ++c) nGrid1->setCellModificado(r, c, false);
    nGrid1_Click(nGrid1->Row());
    nGrid1->setUpdatesEnabled(true);
    nBarra1->setModificado(false);
}

// Shows who last touched the row and its audit trail. refill and Grabar also call it, so the lower
// grid follows a load or a save.
void PRO_CAPINCA::nGrid1_Click(long row)
{
    nGrid3->setUpdatesEnabled(false);
    nGrid3->Clear();
    nGrid3->setRows(0);
    nlblUserMod->setCaption(QString());
    // An empty grid can give a row outside the range; the lower grid and the label are then just
    // left blank.
    if (row >= 1 && row <= nGrid1->Rows()) {
        const QString usuario = nGrid1->TextMatrix(row, ColUsuario).toString();
        // a row never changed names its user alone
        const QVariant mod = nGrid1->TextMatrix(row, ColFechaMod);
        QString cuando;
        // The time is shown only when the cell holds a date-time; terminarRenglon stores a plain
        // date unless m_zeltamora is set.
        if (fechaDe(mod).isValid())
            cuando = mod.typeId() == QMetaType::QDateTime ? mod.toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm"))
                                                          : fechaDe(mod).toString(QStringLiteral("dd/MM/yyyy"));
        if (!usuario.trimmed().isEmpty())
            nlblUserMod->setCaption(QStringLiteral("Usuario: ") + usuario + (cuando.isEmpty() ? QString() : QStringLiteral(" Modificado: ") + cuando));
        const QDate captura = fechaDe(nGrid1->TextMatrix(row, ColCaptura));
        if (captura.isValid() && empleado() > 0) {
            // The trail is looked up by employee and capture date, so two rows captured on the
            // same date show the same entries.
            nRecordset rs = cAuditoria().Buscar(empleado(), captura, Sql::zeroDate(), 4);
            long n = 0;
            for (; !rs.eof(); rs.moveNext()) {
                ++n;
                nGrid3->setRows(n);
                const QDateTime f = rs.toDateTime(QStringLiteral("AUD_FECHA"));
                const int tipo = int(rs.toLong(QStringLiteral("AUD_TIPOMOV")));
                QString nombre;
                switch (tipo) {
                case 51: nombre = QStringLiteral("Fecha"); break;
                case 52: nombre = QStringLiteral("Tipo incap."); break;
                case 53: nombre = QStringLiteral("Fecha Aplicación"); break;
                case 54: nombre = QStringLiteral("Días"); break;
                case 55: nombre = QStringLiteral("Recaida"); break;
                case 56: nombre = QStringLiteral("No. Serie"); break;
                case 57: nombre = QStringLiteral("Captura-Alta"); break;
                case 93: nombre = QStringLiteral("Borrado"); break;
                // An entry of another kind is still listed, with an empty name.
                default: break;
                }
                nGrid3->setTextMatrix(n, 1, RutinasAsistencia::Date2Str(f.date(), 14) + QLatin1Char(' ') +
                                                f.time().toString(QStringLiteral("HH:mm:ss")));
                nGrid3->setTextMatrix(n, 2, nombre);
                nGrid3->setTextMatrix(n, 3, rs.text(QStringLiteral("AUD_VALOR")));
                const QString quien = rs.text(QStringLiteral("NOMBRE"));
                nGrid3->setTextMatrix(n, 4, quien);
                // The user who made the capture replaces the one in the row. ColMod is not
                // touched, so this does not make Grabar store the row.
                if (tipo == 57) nGrid1->setTextMatrix(row, ColUsuario, quien);
            }
        }
    }
    nGrid3->setUpdatesEnabled(true);
}

// The text is cleared along with the items, so a caller that wants to keep the selection must save
// it first and set it again afterwards.
void PRO_CAPINCA::llenaLista(nText* t, const QList<Entrada>& l)
{
    t->Clear();
    t->setText(QVariant());
    for (const Entrada& e : l) t->AddItem(e.texto, QVariant(), e.codigo);
}

// Opens or closes the secuela and control boxes for a type and reloads their lists. It leaves the
// control box without a value, so editarRenglon and validar set it again after the call.
void PRO_CAPINCA::aplicaReglasTipo(int tipo, int secuela)
{
    const bool conSecuela = secuelaHabilitada(tipo) && !m_zeltamora;
    ntext1[3]->setEnabledProperty(conSecuela);
    if (conSecuela) {
        // The list is loaded only when empty, so going from one type with secuela to another keeps
        // the choice already made.
        if (ntext1[3]->ListCount() == 0) llenaLista(ntext1[3], secuelas());
    } else {
        llenaLista(ntext1[3], {});
    }
    const bool conControl = m_zeltamora ? (tipo == 1 || tipo == 10) : controlHabilitado(tipo);
    ntext1[4]->setEnabledProperty(conControl);
    // Type and secuela together pick the control list; a negative key means there is none and
    // empties the box.
    const int clave = claveControl(tipo, secuela);
    llenaLista(ntext1[4], clave >= 0 ? LlenarListaControl(clave) : QList<Entrada>());
}

// Copies the row into the boxes before the edit opens. The rules of the type come first because
// they clear the lists; values set earlier would be lost.
bool PRO_CAPINCA::editarRenglon(long row)
{
    m_fila = row;
    const int tipo = RegresaIndex(nGrid1->TextMatrix(row, ColTipo).toString(), listaTipos());
    const int secuela = RegresaIndexSecuela(nGrid1->TextMatrix(row, ColSecuela).toString());
    aplicaReglasTipo(tipo, secuela);
    QDate captura = fechaDe(nGrid1->TextMatrix(row, ColCaptura));
    // The capture box is closed with m_zeltamora, so a new row gets today's date here.
    if (m_zeltamora && !captura.isValid()) captura = QDate::currentDate();
    ntext1[1]->setText(captura.isValid() ? QVariant(captura) : QVariant());
    ntext1[2]->setText(tipo > 0 ? QVariant(tipo) : QVariant());
    ntext1[3]->setText(secuela);
    ntext1[4]->setText(RegresaIndexControl(nGrid1->TextMatrix(row, ColControl).toString()));
    long nomina = nGrid1->TextMatrix(row, ColNomina).toLongLong();
    // A row without a payroll takes the employee's own from the heading; with m_zeltamora it stays
    // at 0.
    if (nomina == 0 && !m_zeltamora) nomina = long(RutinasAsistencia::dval(lblNomina->Caption()));
    ntext1[8]->setText(qlonglong(nomina));
    const QDate inicio = fechaDe(nGrid1->TextMatrix(row, ColInicio));
    ntext1[5]->setText(inicio.isValid() ? QVariant(inicio) : QVariant());
    ntext1[6]->setText(nGrid1->TextMatrix(row, ColDias).toDouble());
    const QDate fin = fechaDe(nGrid1->TextMatrix(row, ColFin));
    ntext1[7]->setText(fin.isValid() ? QVariant(fin) : QVariant());
    ntext1[9]->setText(nGrid1->TextMatrix(row, ColSerie).toString());
    ntext1[10]->setText(nGrid1->TextMatrix(row, ColMarca).toString());
    if (m_zeltamora) {
        ntext1[11]->setText(nGrid1->TextMatrix(row, ColComentario).toString());
        ntext1[12]->setText(nGrid1->TextMatrix(row, ColDocto).toString());
    }
    // Filling the boxes is not typing, so the marks it may have left are removed.
    for (int i = 1; i < m_salida; ++i) ntext1[i]->setModificado(false);
    return true;
}

// Collects the periods of the other rows, including those not yet stored, for the overlap checks.
// The edited row is left out so that it does not clash with itself, and rows without a start date
// are skipped. The serials are added in step with the periods, so equal positions belong to the
// same row.
QList<Periodo> PRO_CAPINCA::otrosRenglones(long fila, QStringList* series) const
{
    QList<Periodo> out;
    for (long r = 1; r <= nGrid1->Rows(); ++r) {
        if (r == fila) continue;
        const QDate inicio = fechaDe(nGrid1->TextMatrix(r, ColInicio));
        if (!inicio.isValid()) continue;
        out << Periodo{fechaDe(nGrid1->TextMatrix(r, ColCaptura)), inicio, nGrid1->TextMatrix(r, ColDias).toDouble()};
        if (series) *series << nGrid1->TextMatrix(r, ColSerie).toString();
    }
    return out;
}

// Returns false to refuse the value. It can also change the value and fill other boxes, since the
// type, the secuela, the start and the days affect what the rest may hold.
bool PRO_CAPINCA::validar(int index, QVariant& value)
{
    // A notice may warn without refusing: the message depends on the text, the result on rechaza.
    const auto aviso = [](const Aviso& a) {
        if (!a.texto.isEmpty()) kv::MsgBox(a.texto, kv::vbExclamation);
        return !a.rechaza;
    };
    switch (index) {
    case 1:
        // Leaving the capture date empty is the way out of the row: the edit is dropped first,
        // then the rows already marked are stored, and the focus goes to the bar. The value is
        // accepted so that the focus can move.
        if (!fechaDe(value).isValid()) {
            cancelarRenglon();
            if (nBarra1->Modificado()) Grabar();
            nBarra1->setFocus();
        }
        return true;
    case 2: {
        // Both codes are read before the rules run, because those clear the control list and may
        // clear the secuela; they are put back afterwards where they still apply.
        const int secuela = ntext1[3]->Text().toInt(), control = ntext1[4]->Text().toInt();
        const int tipo = value.toInt();
        aplicaReglasTipo(tipo, secuela);
        if (secuela > 0 && ntext1[3]->isEnabled()) ntext1[3]->setText(secuela);
        if (control > 0 || tipo == 11) ntext1[4]->setText(control);
        return true;
    }
    case 3: {
        // Held aside while the list is replaced, as llenaLista clears the text.
        const QVariant control = ntext1[4]->Text();
        llenaLista(ntext1[4], LlenarListaControl(value.toInt()));
        ntext1[4]->setText(control);
        return true;
    }
    case 5: {
        const QDate v = fechaDe(value);
        if (!v.isValid()) {
            // An empty start date takes the capture date, when there is one.
            const QDate cap = fechaDe(ntext1[1]->Text());
            if (cap.isValid()) value = cap;
            return true;
        }
        const Aviso a = validaInicio(otrosRenglones(m_fila), v);
        if (!a.texto.isEmpty()) return aviso(a);
        // A period has at least one day. Starting on 5 May with 0 days it becomes 1 day and ends
        // on 5 May; with 5 days it ends on 9 May.
        if (ntext1[6]->Text().toDouble() == 0) ntext1[6]->setText(1);
        ntext1[7]->setText(v.addDays(qint64(ntext1[6]->Text().toDouble()) - 1));
        return true;
    }
    case 6: {
        const QDate inicio = fechaDe(ntext1[5]->Text());
        // Without a start date there is no period to compare or to close, so any number of days
        // passes for now.
        if (!inicio.isValid()) return true;
        if (!aviso(validaDias(otrosRenglones(m_fila), inicio, value.toDouble()))) return false;
        // 7 days from 28 January end on 3 February, as the first day counts.
        ntext1[7]->setText(inicio.addDays(qint64(value.toDouble()) - 1));
        return true;
    }
    case 9: {
        QStringList series;
        const QList<Periodo> otros = otrosRenglones(m_fila, &series);
        return aviso(validaSerie(value.toString(), empleado(), fechaDe(ntext1[1]->Text()), fechaDe(ntext1[5]->Text()), otros, series));
    }
    default: return true;
    }
}

// Acts on the first change to a row that has a user but no modification date: it sets the mark M,
// flags the row for Grabar and clears the user. With the user gone the condition no longer holds,
// so further typing does nothing more; terminarRenglon writes the user again.
void PRO_CAPINCA::marcaModificado()
{
    if (!nGrid1->isRowEdit() || m_fila < 1) return;
    if (!nGrid1->TextMatrix(m_fila, ColUsuario).toString().trimmed().isEmpty() &&
        !fechaDe(nGrid1->TextMatrix(m_fila, ColFechaMod)).isValid()) {
        ntext1[10]->setText(QStringLiteral("M"));
        nGrid1->setTextMatrix(m_fila, ColMod, 1);
        nGrid1->setTextMatrix(m_fila, ColUsuario, QString());
    }
}

void PRO_CAPINCA::terminarRenglon()
{
    if (!nGrid1->isRowEdit()) return;
    // m_fila is preferred over the grid's current row, as it is the row the boxes were loaded
    // from.
    const long row = m_fila > 0 ? m_fila : nGrid1->Row();
    // A change is recorded at three levels: the bar has something to store, the row is picked up
    // by Grabar, and the cell flag tells which field differs.
    const auto cambia = [&](int col, const QVariant& v) {
        nBarra1->setModificado(true);
        nGrid1->setTextMatrix(row, ColMod, 1);
        nGrid1->setCellModificado(row, col, true);
        nGrid1->setTextMatrix(row, col, v);
    };
    for (const auto& [i, col] : {std::pair{1, ColCaptura}, {5, ColInicio}, {7, ColFin}}) {
        // Both sides pass through fechaDe, so a date held as another type, or a zero date against
        // an empty box, does not count as a change.
        const QDate v = fechaDe(ntext1[i]->Text());
        if (v != fechaDe(nGrid1->TextMatrix(row, col))) cambia(col, v.isValid() ? QVariant(v) : QVariant());
    }
    if (ntext1[6]->Text().toDouble() != nGrid1->TextMatrix(row, ColDias).toDouble()) cambia(ColDias, ntext1[6]->Text().toDouble());
    if (ntext1[8]->Text().toLongLong() != nGrid1->TextMatrix(row, ColNomina).toLongLong()) cambia(ColNomina, ntext1[8]->Text().toLongLong());
    if (ntext1[9]->Text().toString() != nGrid1->TextMatrix(row, ColSerie).toString()) cambia(ColSerie, ntext1[9]->Text().toString());
    for (const auto& [i, col] : {std::pair{2, ColTipo}, {3, ColSecuela}, {4, ColControl}}) {
        // The grid stores the text of these lists, not the code. Items count from 1, so an index
        // of 0 means nothing is chosen and leaves the cell empty.
        const QString t = ntext1[i]->ListIndex() > 0 ? ntext1[i]->List(ntext1[i]->ListIndex()) : QString();
        if (t.trimmed().toUpper() != nGrid1->TextMatrix(row, col).toString().trimmed().toUpper()) cambia(col, t);
    }
    if (m_zeltamora) {
        // In this edition the row is marked without comparing, so finishing an edit is enough for
        // Grabar to store it.
        nGrid1->setTextMatrix(row, ColMod, 1);
        nGrid1->setTextMatrix(row, ColComentario, ntext1[11]->Text().toString());
        nGrid1->setTextMatrix(row, ColDocto, ntext1[12]->Text().toString());
        nGrid1->setCellModificado(row, ColComentario, true);
        nGrid1->setCellModificado(row, ColDocto, true);
        nBarra1->setModificado(true);
    }
    nGrid1->setTextMatrix(row, ColMarca, ntext1[10]->Text().toString());
    // User and date are written even if nothing differed; it is ColMod, set above, that decides
    // whether the row is stored.
    nGrid1->setTextMatrix(row, ColUsuario, Usuario().USER_NAME());
    nGrid1->setTextMatrix(row, ColFechaMod, m_zeltamora ? QVariant(QDateTime::currentDateTime()) : QVariant(QDate::currentDate()));
    nGrid1->setFocus();
    // The edit is closed after the cells are written, because until then the focus handler and
    // marcaModificado still treat the row as open.
    nGrid1->RowEditEnd();
    nGrid1->setUpdatesEnabled(true);
}

void PRO_CAPINCA::cancelarRenglon()
{
    if (!nGrid1->isRowEdit()) return;
    // The edit ends before the focus moves, so the focus handler no longer finds a row being
    // edited.
    nGrid1->CancelEdit();
    nGrid1->setFocus();
}

// Stores the marked rows one by one and returns false if any of them failed. A failure does not
// stop the rest, and the failed row keeps its mark and is tried again on the next save.
bool PRO_CAPINCA::Grabar()
{
    // Taken once, so all rows of one save carry the same moment.
    const QDateTime momento = QDateTime::currentDateTime();
    Opciones o;
    o.conComentario = m_zeltamora;
    // With m_zeltamora no payroll object is handed over; the same choice is made when deleting.
    o.nomina = m_zeltamora ? nullptr : &m_nomina;
    o.empresaNomina = m_nemp;
    // primera stays true until a row has been stored, so a failed first row passes it on to the
    // next one.
    bool primera = true, todo = true;
    nGrid1->setUpdatesEnabled(false);
    for (long r = 1; r <= nGrid1->Rows(); ++r) {
        const QDate captura = fechaDe(nGrid1->TextMatrix(r, ColCaptura));
        // Skips unmarked rows and the blank entry row, which has no capture date.
        if (!captura.isValid() || nGrid1->TextMatrix(r, ColMod).toInt() <= 0) continue;
        Fila f;
        f.captura = captura;
        f.inicio = fechaDe(nGrid1->TextMatrix(r, ColInicio));
        // Gaps are filled before storing: no start date means the capture date and no days means
        // 1. The end is worked out again from both instead of being read from the grid, so a
        // capture on 3 June with neither is stored as 3 June to 3 June.
        if (!f.inicio.isValid()) f.inicio = captura;
        f.dias = nGrid1->TextMatrix(r, ColDias).toDouble();
        if (f.dias <= 0) f.dias = 1;
        f.fin = f.inicio.addDays(qint64(f.dias) - 1);
        f.textoTipo = nGrid1->TextMatrix(r, ColTipo).toString();
        // The cells hold texts, so the codes are looked up again, the type in the list of the
        // current edition.
        f.tipo = RegresaIndex(f.textoTipo, listaTipos());
        f.secuela = RegresaIndexSecuela(nGrid1->TextMatrix(r, ColSecuela).toString());
        f.control = RegresaIndexControl(nGrid1->TextMatrix(r, ColControl).toString());
        f.nomina = long(nGrid1->TextMatrix(r, ColNomina).toLongLong());
        f.serie = nGrid1->TextMatrix(r, ColSerie).toString();
        f.comentario = nGrid1->TextMatrix(r, ColComentario).toString();
        f.docto = nGrid1->TextMatrix(r, ColDocto).toString();
        // The period as last stored; both dates are null for a row that was never stored.
        f.inicioPrevio = fechaDe(nGrid1->TextMatrix(r, ColInicioPrevio));
        f.finPrevio = fechaDe(nGrid1->TextMatrix(r, ColFinPrevio));
        f.marcaM = !nGrid1->TextMatrix(r, ColMarca).toString().trimmed().isEmpty();
        // These flags separate the fields the user changed from those merely carried along; they
        // must be read before the loop below clears them.
        f.cTipo = nGrid1->CellModificado(r, ColTipo);
        f.cSecuela = nGrid1->CellModificado(r, ColSecuela);
        f.cControl = nGrid1->CellModificado(r, ColControl);
        f.cInicio = nGrid1->CellModificado(r, ColInicio);
        f.cDias = nGrid1->CellModificado(r, ColDias);
        f.cSerie = nGrid1->CellModificado(r, ColSerie);
        if (!grabar(empleado(), f, momento, primera, o)) {
            todo = false;
            continue;
        }
        primera = false;
        // What was just stored becomes the previous period, so a second edit or a deletion without
        // reloading starts from the right dates.
        nGrid1->setTextMatrix(r, ColInicioPrevio, f.inicio);
        nGrid1->setTextMatrix(r, ColFinPrevio, f.fin);
        for (int c = 1; c <= 18; ++c) nGrid1->setCellModificado(r, c, false);
        nGrid1->setTextMatrix(r, ColMod, 0);
        // Runs only for rows that were stored, and after their marks are gone.
        afterGrabar(f);
    }
    nGrid1_Click(nGrid1->Row());
    nGrid1->setUpdatesEnabled(true);
    // With a failed row the bar stays modified, so there is still something to save.
    if (todo) nBarra1->setModificado(false);
    return todo;
}

void PRO_CAPINCA::nGrid1_Delete(long& row, bool& cancel)
{
    // The authorisation is asked only after the user has confirmed, since a "cancel" ends the
    // condition first. Either refusal keeps the row.
    if (kv::MsgBox(QStringLiteral("¿Borrar Registro?"), kv::vbOKCancel | kv::vbDefaultButton2 | kv::vbQuestion, QStringLiteral("Borrar")) !=
            kv::vbOK ||
        !autorizaBorrado()) {
        cancel = true;
        nGrid1->setFocus();
        return;
    }
    const QDate captura = fechaDe(nGrid1->TextMatrix(row, ColCaptura));
    // The stored start is used, not the visible one, which may have been edited since the last
    // save.
    const QDate inicio = fechaDe(nGrid1->TextMatrix(row, ColInicioPrevio));
    // A row never stored has nothing to delete.
    if (!captura.isValid() || !inicio.isValid()) return;
    Opciones o;
    o.nomina = m_zeltamora ? nullptr : &m_nomina;
    o.empresaNomina = m_nemp;
    const QDate fin = fechaDe(nGrid1->TextMatrix(row, ColFinPrevio));
    // The days are counted back from the stored period with both ends included: from 10 to 12
    // March daysTo gives 2, plus 1 makes 3.
    if (!borrar(empleado(), captura, inicio, double(inicio.daysTo(fin) + 1), o)) {
        cancel = true;
        return;
    }
    nGrid1->setTextMatrix(row, ColUsuario, QString());
    // An empty mark reads as 0, so Grabar does not take the deleted row for a pending one.
    nGrid1->setTextMatrix(row, ColMod, QString());
}

// Imports the periods from a workbook and reports the outcome. False means that nothing was
// attempted or the book did not open; a book refused for its contents still returns true, because
// its result has been told.
bool PRO_CAPINCA::importar()
{
    if (nText4->Text().toString().trimmed().isEmpty()) {
        kv::MsgBox(QStringLiteral("Debe indicar el archivo a importar"), kv::vbInformation);
        return false;
    }
    if (kv::MsgBox(QStringLiteral("¿Desea importar las incapacidades?"), kv::vbYesNo | kv::vbDefaultButton2 | kv::vbQuestion) != kv::vbYes)
        return false;
    // The session's employee rights go along with the file name.
    const ImportaIncapacidades::Resultado r =
        ImportaIncapacidades::importar(nText4->Text().toString().trimmed(), kv::FiltroEmpleados::Derechos::sesion());
    if (!r.abierto) return false;
    if (!r.rechazos.isEmpty()) {
        // The book is refused whole: what to correct, in one box.
        kv::MsgBox(QStringLiteral("No se importó ninguna incapacidad.\n\n") +
                       kv::CeldaImport::primeras(r.rechazos),
                   kv::vbExclamation);
        return true;
    }
    // What the sheet imported and what it did not, told once; the report only when it has lines.
    QString fin = QStringLiteral("Proceso terminado, se importaron ") + QString::number(r.importados) + QStringLiteral(" registros.");
    // The sheet rows are named in the message, with singular or plural wording by their number.
    if (!r.filasImportadas.isEmpty())
        fin += QStringLiteral("\n\n") + (r.filasImportadas.size() == 1 ? QStringLiteral("Se importó el renglón ")
                                                                           : QStringLiteral("Se importaron los renglones ")) +
               kv::CeldaImport::renglones(r.filasImportadas) + QLatin1Char('.');
    if (!r.noImportados.isEmpty()) fin += QStringLiteral("\n\n") + kv::CeldaImport::resumen(r.noImportados);
    if (!r.duplicados.isEmpty())
        fin += QStringLiteral("\n\n") + (r.duplicados.size() == 1 ? QStringLiteral("Una incapacidad se cruza con otra ya guardada: se lista en el reporte.")
                                                                      : QStringLiteral("%1 incapacidades se cruzan con otras ya guardadas: se listan en el reporte.")
                                                                            .arg(r.duplicados.size()));
    // The box is plain information only when nothing was left out and nothing overlaps; otherwise
    // it shows as a warning.
    kv::MsgBox(fin, r.noImportados.isEmpty() && r.duplicados.isEmpty() ? kv::vbInformation : kv::vbExclamation);
    if (r.duplicados.isEmpty()) return true;
    // Overlapping periods go to the printer object, one line each, between the opening and the
    // closing of the report.
    sPrinter& p = kv::printer();
    p.IniciaReporte();
    for (const QString& l : r.duplicados) {
        p.Imprime(l, 100, 10);
        p.SaltoLinea();
    }
    p.TerminaReporte();
    return true;
}
