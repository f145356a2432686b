#include "attendance/PRO_CAPVACA.h"

#include "attendance/FotoEmpleado.h"
#include "controls/nBarra.h"
#include "controls/nButton.h"
#include "controls/nCheck.h"
#include "controls/nFrame.h"
#include "controls/nGrid.h"
#include "controls/nLabel.h"
#include "controls/nText.h"
#include "core/Db.h"
#include "core/Insta.h"
#include "core/MsgBox.h"
#include "core/RutinasAsistencia.h"
#include "core/Sql.h"
#include "core/cAuditoria.h"
#include "core/mEngine.h"
#include "core/sPrinter.h"
#include "core/tCatClasesLaborales.h"
#include "core/tCatConceptos.h"
#include "core/tCatPeriodos.h"
#include "core/tConfigEmpresa.h"
#include "core/tUsuarios.h"
#include "core/ui/Constructor.h"
#include "core/ui/Fuente.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QFontMetrics>
#include <QTableWidget>
#include <QVBoxLayout>

namespace CV = CapturaVacaciones;

namespace {

struct CapvacaColumna {
    const char* titulo;
    int ancho;
};
const CapvacaColumna kCapvacaCols[] = {{"Fecha inicio", 68}, {"Fecha fin", 68}, {"Pagar en", 68}, {"Días", 30}, {"7mo", 30},
                                       {"D.Pag", 0},         {"Días", 41},      {"Días", 40},     {"Días", 40}, {"Mod", 0},
                                       {"colFFPag", 0},      {"        Usuario", 0}, {"Fecha mod", 0},
                                       {"Marca modificado auditoria", 0}, {" M", 25}, {"Comentario", 250}};

QString capvacaFecha(const QDate& d)
{
    return !d.isValid() || Sql::isZeroDate(d) ? QString() : d.toString(QStringLiteral("dd/MM/yyyy"));
}

QString capvacaTipo(int tipo)
{
    const tConfigEmpresa& c = ConfigEmpresa();
    switch (tipo) {
    case 41: return QStringLiteral("Fecha Ini");
    case 42: return QStringLiteral("Fecha Fin");
    case 43: return QStringLiteral("Fecha Pago");
    case 44: return QStringLiteral("Días");
    case 45: return QStringLiteral("Días 7mo");
    case 46: return QStringLiteral("Vac1-") + c.VAC1_NOM;
    case 47: return QStringLiteral("Vac2-") + c.VAC2_NOM;
    case 48: return QStringLiteral("Vac3-") + c.VAC3_NOM;
    case 49: return QStringLiteral("Captura-Alta");
    case 92: return QStringLiteral("Borrado");
    default: return QString();
    }
}

} // namespace

namespace kv::attendance {

CalendarioVacaciones creaCalendarioVacaciones(QWidget* padre)
{
    CalendarioVacaciones c;
    c.Frame1 = new nFrame(padre);
    c.Frame1->setObjectName(QStringLiteral("Frame1"));
    c.Frame1->setCaption(QStringLiteral("Enero"));
    c.Frame1->setCaptionStyle(frCaptionLine);
    auto* dias = new nLabel(c.Frame1);
    dias->setObjectName(QStringLiteral("lblDiasSemana"));
    dias->setCaption(QStringLiteral("D    L    M    M    J    V    S"));
    c.fg1 = new QTableWidget(6, 7, c.Frame1);
    c.fg1->setObjectName(QStringLiteral("fg1"));
    c.fg1->horizontalHeader()->hide();
    c.fg1->verticalHeader()->hide();
    c.fg1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    c.fg1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    c.fg1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    c.fg1->verticalHeader()->setDefaultSectionSize(ui::px(270));
    for (int col = 0; col < 7; ++col) c.fg1->setColumnWidth(col, ui::px(290));
    c.fg1->setFixedSize(7 * ui::px(290) + 2 * c.fg1->frameWidth(), 6 * ui::px(270) + 2 * c.fg1->frameWidth());
    c.Command1 = new nButton(c.Frame1);
    c.Command1->setObjectName(QStringLiteral("Command1"));
    c.Command1->setCaption(QStringLiteral("Calendario"));
    c.Command1->setMinimumSize(110, 28);
    auto* l = new QVBoxLayout(c.Frame1);
    // the month sits above its line; the days start below it
    l->setContentsMargins(8, QFontMetrics(c.Frame1->CaptionFont()).height() + 14, 8, 8);
    l->addWidget(dias);
    l->addWidget(c.fg1);
    l->addWidget(c.Command1, 0, Qt::AlignHCenter);
    l->addStretch();
    QObject::connect(c.Command1, &nButton::Click, c.fg1, [g = c.fg1] { llenaCalendarioVacaciones(g); });
    return c;
}

void llenaCalendarioVacaciones(QTableWidget* fg1)
{
    fg1->clearContents();
    fg1->setRowCount(6);
    fg1->setColumnCount(7);
    for (int col = 0; col < 7; ++col) fg1->setColumnWidth(col, ui::px(290));
    int n = 0;
    for (int r = 1; r <= 5; ++r) {
        for (int col = 0; col < 7; ++col) {
            auto* it = new QTableWidgetItem(QString::number(++n));
            it->setTextAlignment(Qt::AlignCenter);
            if (col == 0) {
                QFont f = it->font();
                f.setBold(true);
                it->setFont(f);
            }
            fg1->setItem(r, col, it);
        }
    }
}

} // namespace kv::attendance

PRO_CAPVACA::PRO_CAPVACA(QWidget* parent)
    : QWidget(parent), m_clases(new tCatClasesLaborales), m_conceptos(new tCatConceptos)
{
    setObjectName(QStringLiteral("PRO_CAPVACA"));
    setWindowTitle(QStringLiteral("Captura de vacaciones"));
    m_clases->Leer();
    m_conceptos->Leer();
    ui::Constructor b(this);
    nBarra1 = new nBarra(this);
    nBarra1->setObjectName(QStringLiteral("nBarra1"));
    ntxtEmpCve = b.texto(this, {"ntxtEmpCve", nText::GetId, "Clave empleado:", 1300, 0, 0, 2600, 0, "NTRAB"});
    ntxtEmpCve->setCatalogo(QStringLiteral("EMPLEADOS"));
    nCheck2 = b.casilla(this, {"nCheck2", "Navegar sólo vigentes"});
    sFoto = new QLabel(this);
    sFoto->setObjectName(QStringLiteral("sFoto"));
    sFoto->setFixedSize(ui::px(1100), ui::px(1300));
    sFoto->setScaledContents(true);
    nLabel3 = b.etiqueta(this, {"nLabel3", ""});
    lbVigente = b.etiqueta(this, {"lbVigente", "BAJA"});
    lblCtos = b.etiqueta(this, {"lblCtos", "CCtos.: "});
    lblDepto = b.etiqueta(this, {"lblDepto", "Depto.: "});
    ntxtFA = b.texto(this, {"ntxtFA", nText::fecha, "Ingresó en:", 1000, 0, 0, 2300});
    ntxtFB = b.texto(this, {"ntxtFB", nText::fecha, "Baja en:", 1000, 0, 0, 2300});
    ntxtFA->setEnabledProperty(false);
    ntxtFB->setEnabledProperty(false);
    lblAnt = b.etiqueta(this, {"lblAnt", ""});
    lblDiasVacaciones = b.etiqueta(this, {"lblDiasVacaciones", ""});
    lblSaldoReal = b.etiqueta(this, {"lblSaldoReal", ""});
    nlblTipoCaptura = b.etiqueta(this, {"nlblTipoCaptura", "VACACIONES"});
    nCheck3 = b.casilla(this, {"nCheck3", "Mostrar sólo año actual"});

    nGrid2 = b.rejilla(this, QStringLiteral("nGrid2"), 0, 0, 0, 0);
    nGrid2->setCols(ColComentario);
    for (int c = ColInicio; c <= ColComentario; ++c) {
        nGrid2->setColHeader(c, QString::fromUtf8(kCapvacaCols[c - 1].titulo));
        nGrid2->setColWidth(c, kCapvacaCols[c - 1].ancho);
        if (kCapvacaCols[c - 1].ancho == 0) nGrid2->setColVisible(c, false);
    }
    const tConfigEmpresa& cfg = ConfigEmpresa();
    const int cvac[3] = {cfg.CVAC1, cfg.CVAC2, cfg.CVAC3};
    const QString noms[3] = {cfg.VAC1_NOM, cfg.VAC2_NOM, cfg.VAC3_NOM};
    for (int k = 0; k < 3; ++k) {
        if (Insta::swEmpresa == 5) nGrid2->setColHeader(ColCat1 + k, QStringLiteral("Aniv."));
        if (cvac[k] == 0 && noms[k].trimmed().isEmpty()) nGrid2->setColVisible(ColCat1 + k, false);
    }
    nGrid2->setAllowSort(false);
    nGrid2->setRows(1);

    // Row editors over the edited row, one per visible column, with a focus stop on each side.
    auto* nFrame2 = new nFrame(this);
    nFrame2->setObjectName(QStringLiteral("nFrame2"));
    nFrame2->setCaptionStyle(frCaptionNone);
    nFrame2->hide();
    for (int i = 0; i < kEditores; ++i) {
        nText2[i] = new nText(nFrame2);
        nText2[i]->setObjectName(QStringLiteral("nText2_%1").arg(i));
        nText2[i]->setProperty("Index", i);
        nText2[i]->setBorderStyle(nText::BorderNone);
        if (i >= 1 && i <= 3) nText2[i]->setEdit(nText::fecha);
        if (i == 4 || i == 5 || (i >= 7 && i <= 9)) {
            nText2[i]->setEdit(nText::numeros);
            nText2[i]->setEditPermiteCero(true);
            nText2[i]->setMaxLength(i == 5 ? 3 : (i == 4 && !cfg.VAR_FRAC ? 3 : 2.02));
        }
        if (i == EdComentario) nText2[i]->setMaxLength(200);
        connect(nText2[i], &nText::Validar, this, [this, i](QVariant& v, bool& cancel) { validarEditor(i, v, cancel); });
    }
    nText2[4]->setEnabledProperty(false);
    nText2[6]->hide();
    nText2[EdMarca]->setEnabledProperty(false);
    nText2[EdMarca]->setEditMayusculas(true);
    int x = 1;
    const auto poner = [&](int editor, int col) {
        if (!nGrid2->ColVisible(col)) {
            nText2[editor]->hide();
            return;
        }
        nText2[editor]->setGeometry(x, 0, kCapvacaCols[col - 1].ancho, 18);
        x += kCapvacaCols[col - 1].ancho;
    };
    for (int c : {ColInicio, ColFin, ColPago, ColDias, Col7mo, ColCat1, ColCat2, ColCat3}) poner(c, c);
    poner(EdMarca, ColMarca);
    poner(EdComentario, ColComentario);
    for (int i : {12, 13, 14, 15}) nText2[i]->hide();
    nText2[EdCancela]->setGeometry(0, 0, 1, 18);
    nText2[EdCommit]->setGeometry(x, 0, 1, 18);
    nFrame2->setGeometry(0, 0, x + 2, 18);
    nGrid2->setFrame(QStringLiteral("nFrame2"));
    nGrid2->setFrameMoveable(true);
    connect(nGrid2, &nGrid::RowRequestEdit, this, [this](long& row, long&, bool&) {
        m_fila = row;
        m_edit = deRenglon(row);
        mostrarEditores();
        nText2[EdMarca]->setText(nGrid2->TextMatrix(row, ColMarca));
        nText2[EdComentario]->setText(m_edit.comentario);
    });
    connect(nGrid2, &nGrid::RowEditBegin, this, [this](long&, bool&) { nText2[1]->setFocus(Qt::OtherFocusReason); });
    connect(nGrid2, &nGrid::Click, this, [this](long& row) { fillHistoria(row); });
    connect(nGrid2, &nGrid::Delete, this, [this](long& row, bool& cancel) { cancel = !borrarRenglon(row); });
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (!nGrid2->isRowEdit()) return;
        if (now == nText2[EdCommit]) commitRenglon();
        else if (now == nText2[EdCancela]) cancelarRenglon();
    });

    nGrid3 = b.rejilla(this, QStringLiteral("nGrid3"), 0, 0, 0, 0);
    nGrid3->setCols(4);
    const CapvacaColumna hist[] = {{"Fecha modificación", 125}, {"Tipo mov", 80}, {"Valor", 100}, {"Usuario", 120}};
    for (int c = 1; c <= 4; ++c) {
        nGrid3->setColHeader(c, QString::fromUtf8(hist[c - 1].titulo));
        nGrid3->setColWidth(c, hist[c - 1].ancho);
    }
    nGrid3->setAllowEdit(false);
    nGrid3->setAllowInsert(false);
    nGrid3->setAllowDelete(false);
    nGrid3->setRows(0);
    nlblUserMod = b.etiqueta(this, {"nlblUserMod", ""});

    nButton1 = b.boton(this, {"nButton1", "Verificar"});
    nButton2 = b.boton(this, {"nButton2", "Reprocesar"});
    nButton3 = b.boton(this, {"nButton3", "Importar Vacaciones"});
    for (nButton* bt : {nButton1, nButton2, nButton3}) bt->setMinimumSize(150, 28);
    Frame3 = b.marco(this, {"Frame3", "Importar vacaciones", 0, 0, 0, 0, frCaptionLine});
    nText4 = b.texto(Frame3, {"nText4", nText::ArchivoLeer, "Archivo", 900});
    nText4->setDialogFilter(QStringLiteral("Archivo de excel *.xlsx |*.xlsx|"));
    nButton7 = b.boton(Frame3, {"nButton7", "Importar"});
    nButton7->setMinimumSize(110, 28);
    auto* il = new QHBoxLayout(Frame3);
    il->setContentsMargins(8, 26, 8, 8);
    il->addWidget(nText4, 1);
    il->addWidget(nButton7);
    Frame3->hide();
    connect(nButton1, &nButton::Click, this, &PRO_CAPVACA::verificar);
    connect(nButton2, &nButton::Click, this, &PRO_CAPVACA::reprocesar);
    connect(nButton3, &nButton::Click, this, [this] { Frame3->setVisible(!Frame3->isVisible()); });
    connect(nButton7, &nButton::Click, this, &PRO_CAPVACA::importar);
    connect(ntxtEmpCve, &nText::Validar, this, [this](QVariant& v, bool&) { cargarEmpleado(long(v.toLongLong())); });
    connect(nBarra1, &nBarra::Leer, this, [this](nRecordset& rs, int&) {
        if (m_sincronizando || rs.eof()) return;
        cargarEmpleado(long(rs.toLong(QStringLiteral("NTRAB"))));
    });
    // Rows are saved as each row edit is committed; the bar's save commits the row being edited.
    connect(nBarra1, &nBarra::Grabar, this, [this](QString& ssql, int&, bool& cancel) {
        ssql.clear();
        if (nGrid2->isRowEdit() && !commitRenglon()) cancel = true;
    });
    connect(nBarra1, &nBarra::Baja, this, [](bool& cancel) { cancel = true; });
    connect(nBarra1, &nBarra::Alta, this, [this](qint32&) { ntxtEmpCve->setFocus(); });
    connect(nBarra1, &nBarra::Otro, this, [this] { ntxtEmpCve->setFocus(); });
    connect(nBarra1, &nBarra::Imprimir, this, &PRO_CAPVACA::Reporte);
    connect(nCheck3, &nCheck::Click, this, [this] {
        m_soloAnio = nCheck3->Value();
        RutinasAsistencia::RegisterPut(QStringLiteral("SOLOY"), m_soloAnio ? QStringLiteral("1") : QStringLiteral("0"));
        refill();
    });

    calendario = kv::attendance::creaCalendarioVacaciones(this);

    auto* lay = new QVBoxLayout(this);
    // The photo beside the employee's lines.
    auto* cabeza = new QHBoxLayout;
    cabeza->addWidget(sFoto, 0, Qt::AlignTop);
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
    datos->addLayout(f2);
    auto* f3 = new QHBoxLayout;
    f3->addWidget(ntxtFA);
    f3->addWidget(ntxtFB);
    f3->addStretch();
    datos->addLayout(f3);
    for (nLabel* l : {lblAnt, lblDiasVacaciones, lblSaldoReal}) datos->addWidget(l);
    cabeza->addLayout(datos, 1);
    lay->addLayout(cabeza);
    auto* f4 = new QHBoxLayout;
    f4->addWidget(nlblTipoCaptura);
    f4->addStretch();
    f4->addWidget(nCheck3);
    lay->addLayout(f4);
    // The calendar panel stands to the right of the vacation grid.
    auto* rejillas = new QHBoxLayout;
    rejillas->addWidget(nGrid2, 1);
    rejillas->addSpacing(ui::px(200));
    rejillas->addWidget(calendario.Frame1, 0, Qt::AlignTop);
    lay->addLayout(rejillas, 3);
    lay->addWidget(nlblUserMod);
    lay->addWidget(nGrid3, 1);
    auto* f5 = new QHBoxLayout;
    for (nButton* bt : {nButton1, nButton2, nButton3}) f5->addWidget(bt);
    f5->addStretch();
    lay->addLayout(f5);
    lay->addWidget(Frame3);
    auto* f6 = new QHBoxLayout;
    f6->addWidget(nBarra1);
    f6->addStretch(1);
    lay->addLayout(f6);
    nBarra1->setMinimumSize(nBarra1->size());
    b.terminar();

    m_soloAnio = RutinasAsistencia::RegisterGet(QStringLiteral("SOLOY")).trimmed() == QLatin1String("1");
    nCheck3->setValue(m_soloAnio);
    // The look-up and the bar keep to the user's employees; the window never writes SOLOV.
    nCheck2->setValue(RutinasAsistencia::RegisterGet(QStringLiteral("SOLOV"), Usuario().USER_ID).trimmed() == QLatin1String("1"));
    ntxtEmpCve->setFiltroUsuario(FiltroUsuario());
    connect(nCheck2, &nCheck::Click, this, [this] { ntxtEmpCve->setFiltroUsuario(FiltroUsuario()); });
    m_rutaFotos = RutinasAsistencia::GetRutaFotos();
    nBarra1->setEnableBaja(false);
    nBarra1->setAdoTabla(QStringLiteral("CATALOGO EMPLEADOS"));
    const long ultimo = long(RutinasAsistencia::RegisterGet(QStringLiteral("PRO_CAPVAC")).trimmed().toLongLong());
    if (ultimo > 0) ntxtEmpCve->setText(qlonglong(ultimo));
    cargarEmpleado(ultimo);
}

QString PRO_CAPVACA::FiltroUsuario() const
{
    const tUsuarios& u = Usuario();
    const QString cond = (ConfigEmpresa().TIPOPERMISOS != 0 ? u.PermisosSupevisoresEmpleados() : u.PermisosSupevisores()).trimmed();
    if (!nCheck2->Value()) return cond;
    return (cond.isEmpty() ? QString() : cond + QStringLiteral(" and ")) + QStringLiteral(" (nvigente = ") + Sql::SqlTrue() +
           QStringLiteral(") ");
}

void PRO_CAPVACA::Reporte()
{
    // The listing opens once its program is registered.
    mEngine::OpenProgram(QStringLiteral("REP_VACACIONES"), mEngine::Valores{}, QStringLiteral("Verificador de vacaciones"));
}

PRO_CAPVACA::~PRO_CAPVACA()
{
    if (kv::hasCompanyConnection())
        RutinasAsistencia::RegisterPut(QStringLiteral("PRO_CAPVAC"), m_emp.ntrab > 0 ? QString::number(m_emp.ntrab) : QString());
    delete m_clases;
    delete m_conceptos;
}

bool PRO_CAPVACA::cargarEmpleado(long emp)
{
    m_emp = CV::Empleado();
    const bool ok = emp > 0 && CV::leerEmpleado(emp, m_emp);
    if (!ok) m_emp = CV::Empleado();
    nLabel3->setCaption(m_emp.nombre);
    lbVigente->setVisible(ok && !m_emp.vigente);
    lblCtos->setCaption(QStringLiteral("CCtos.: ") + RutinasAsistencia::PadCero(m_emp.ccto, 3));
    lblDepto->setCaption(QStringLiteral("Depto.: ") + RutinasAsistencia::PadCero(m_emp.depto, 3));
    ntxtFA->setText(ok ? QVariant(m_emp.alta) : QVariant());
    ntxtFB->setText(ok && !Sql::isZeroDate(m_emp.baja) ? QVariant(m_emp.baja) : QVariant());
    const bool acceso = ok && CV::puedeModificar(emp);
    nButton2->setEnabled(acceso);
    nGrid2->setAllowEdit(acceso);
    nGrid2->setAllowDelete(acceso);
    kv::attendance::presentaFoto(sFoto, ok ? emp : 0, m_rutaFotos);
    // The bar follows the employee shown, so that its navigation starts from him.
    if (ok && nBarra1->Registro() != emp) {
        m_sincronizando = true;
        nBarra1->setRegistro(qint32(emp));
        m_sincronizando = false;
    }
    if (ok) {
        const CV::Lineas l = CV::CalculaAntiguedad(m_emp, *m_clases);
        lblAnt->setCaption(l.antiguedad);
        lblDiasVacaciones->setCaption(l.derecho);
        if (l.conSaldo) lblSaldoReal->setCaption(l.saldo);
    } else {
        for (nLabel* e : {lblAnt, lblDiasVacaciones, lblSaldoReal}) e->setCaption(QString());
    }
    // The current period of the employee's payroll type bounds the dates typed.
    QDate ini, fin;
    const int tipo = ok ? m_emp.nnomi / 1000 : RutinasAsistencia::NOMINAPROCESO_ACTUAL();
    tCatPeriodos p;
    if (tipo > 0 && p.Buscar(tipo, Usuario().NOMINA_IPNO(tipo))) {
        ini = p.IPFECI();
        fin = p.IPFECF();
    }
    m_ajustes = CV::Ajustes::deEmpresa(ini.isValid() ? ini : Sql::zeroDate(), fin.isValid() ? fin : Sql::zeroDate());
    refill();
    return ok;
}

void PRO_CAPVACA::refill()
{
    m_vacs = m_emp.ntrab > 0 ? CV::cargar(m_emp.ntrab, m_soloAnio, ConfigEmpresa().IP_ANIO, m_conceptos) : QList<CV::Vacacion>();
    nGrid2->setRows(0);
    nGrid2->setRows(long(m_vacs.size()) + 1);
    cAuditoria aud;
    for (int i = 0; i < m_vacs.size(); ++i) {
        const CV::Vacacion& v = m_vacs[i];
        const long r = i + 1;
        nGrid2->setTextMatrix(r, ColInicio, capvacaFecha(v.fecha));
        nGrid2->setTextMatrix(r, ColFin, capvacaFecha(v.ffin));
        nGrid2->setTextMatrix(r, ColPago, capvacaFecha(v.fpag));
        nGrid2->setTextMatrix(r, ColDias, v.dias);
        nGrid2->setTextMatrix(r, Col7mo, v.septimos);
        for (int k = 0; k < 3; ++k)
            if (nGrid2->ColVisible(ColCat1 + k)) nGrid2->setTextMatrix(r, ColCat1 + k, v.cat[k]);
        nGrid2->setTextMatrix(r, ColComentario, v.comentario);
        if (v.usuario > 0) {
            int n = 0;
            for (nRecordset rs = aud.Buscar(m_emp.ntrab, v.fecha, QDate(), 3); rs.ok() && !rs.eof(); rs.moveNext()) ++n;
            if (n > 1) nGrid2->setTextMatrix(r, ColMarca, QStringLiteral("M"));
            nGrid2->setTextMatrix(r, ColUsuario, Usuario().USER_NAME(v.usuario));
            nGrid2->setTextMatrix(r, ColFechaMod, v.modificado.toString(QStringLiteral("dd/MM/yyyy HH:mm")));
        }
    }
    nGrid3->setRows(0);
    nlblUserMod->setCaption(QString());
}

void PRO_CAPVACA::fillHistoria(long row)
{
    nGrid3->setRows(0);
    const QString usuario = nGrid2->TextMatrix(row, ColUsuario).toString();
    nlblUserMod->setCaption(usuario.trimmed().isEmpty() ? QString()
                                                        : QStringLiteral("Usuario: ") + usuario + QStringLiteral(" Modificado: ") +
                                                              nGrid2->TextMatrix(row, ColFechaMod).toString());
    if (row < 1 || row > m_vacs.size()) return;
    cAuditoria aud;
    long n = 0;
    for (nRecordset rs = aud.Buscar(m_emp.ntrab, m_vacs[row - 1].fecha, QDate(), 3); rs.ok() && !rs.eof(); rs.moveNext()) {
        if (rs.toLong(QStringLiteral("Aud_Hora")) == 99) continue;
        const int tipo = int(rs.toLong(QStringLiteral("Aud_TipoMov")));
        if (tipo == 49) nGrid2->setTextMatrix(row, ColAlta, QStringLiteral("Alta"));
        nGrid3->setRows(++n);
        const QDateTime f = rs.toDateTime(QStringLiteral("Aud_Fecha"));
        nGrid3->setTextMatrix(n, 1, RutinasAsistencia::Date2Str(f.date(), 14) + QLatin1Char(' ') + f.time().toString(QStringLiteral("HH:mm:ss")));
        nGrid3->setTextMatrix(n, 2, capvacaTipo(tipo));
        nGrid3->setTextMatrix(n, 3, rs.text(QStringLiteral("Aud_Valor")));
        nGrid3->setTextMatrix(n, 4, rs.text(QStringLiteral("Nombre")));
    }
}

CV::Vacacion PRO_CAPVACA::deRenglon(long row) const
{
    if (row >= 1 && row <= m_vacs.size()) return m_vacs[row - 1];
    return CV::Vacacion();
}

void PRO_CAPVACA::mostrarEditores()
{
    const auto fecha = [](const QDate& d) { return !d.isValid() || Sql::isZeroDate(d) ? QVariant() : QVariant(d); };
    nText2[1]->setText(fecha(m_edit.fecha));
    nText2[2]->setText(fecha(m_edit.ffin));
    nText2[3]->setText(fecha(m_edit.fpag));
    nText2[4]->setText(m_edit.dias);
    nText2[5]->setText(m_edit.septimos);
    for (int k = 0; k < 3; ++k) nText2[7 + k]->setText(m_edit.cat[k]);
    // Fractional days: a one-day vacation may be given part of a day.
    nText2[4]->setEnabledProperty(m_ajustes.fraccion && m_edit.diasSpan() - m_edit.septimos == 1);
}

void PRO_CAPVACA::validarEditor(int i, QVariant& v, bool& cancel)
{
    CV::Aviso r;
    const QDate d = v.toDate();
    QList<CV::Vacacion> otras = m_vacs;
    if (m_fila >= 1 && m_fila <= otras.size()) otras.removeAt(m_fila - 1);
    switch (i) {
    case 1:
        if (!d.isValid() || Sql::isZeroDate(d)) {
            cancelarRenglon();
            ntxtEmpCve->setFocus();
            return;
        }
        r = CV::validarPrimerDia(m_ajustes, otras, m_edit, d);
        break;
    case 2: r = CV::validarUltimoDia(m_ajustes, otras, m_edit, d); break;
    case 3: r = CV::validarPago(m_ajustes, m_edit, d); break;
    case 4: m_edit.dias = v.toDouble(); return;
    case 5: r = CV::validarSeptimos(m_ajustes, m_edit, v.toInt()); break;
    case 7:
    case 8:
    case 9: r = CV::validarCategoria(m_ajustes, m_edit, i - 6, v.toDouble()); break;
    case EdComentario: m_edit.comentario = v.toString(); return;
    default: return;
    }
    if (!r.texto.isEmpty()) kv::MsgBox(r.texto, r.rechazo ? kv::vbExclamation : kv::vbInformation);
    cancel = r.rechazo;
    // The derived values show at once, also those a refused first day still filled in.
    for (int k : {3, 4}) {
        if (k == i) continue;
        nText2[k]->setText(k == 3 ? QVariant(m_edit.fpag) : QVariant(m_edit.dias));
    }
    nText2[4]->setEnabledProperty(m_ajustes.fraccion && m_edit.diasSpan() - m_edit.septimos == 1);
}

bool PRO_CAPVACA::commitRenglon()
{
    const long row = m_fila > 0 ? m_fila : nGrid2->Row();
    m_edit.comentario = nText2[EdComentario]->Text().toString();
    const bool existe = row >= 1 && row <= m_vacs.size();
    const CV::Vacacion anterior = existe ? m_vacs[row - 1] : CV::Vacacion();
    QString error;
    if (!CV::grabar(m_emp.ntrab, existe ? &anterior : nullptr, m_edit, error, m_soloAnio)) {
        if (!error.isEmpty()) kv::MsgBox(error, kv::vbExclamation);
        nText2[1]->setFocus(Qt::OtherFocusReason); // the row edit stays open
        return false;
    }
    nGrid2->RowEditEnd(true);
    m_fila = 0;
    refill();
    nGrid2->setFocus();
    CV::revisarIncidencias(m_emp.ntrab);
    return true;
}

void PRO_CAPVACA::cancelarRenglon()
{
    nGrid2->CancelEdit(true);
    m_fila = 0;
    nGrid2->setFocus();
}

bool PRO_CAPVACA::borrarRenglon(long row)
{
    if (row < 1 || row > m_vacs.size()) return false;
    if (kv::MsgBox(QStringLiteral("¿Borrar Registro?"), kv::vbOKCancel | kv::vbQuestion | kv::vbDefaultButton2,
                   QStringLiteral("Borrar")) != kv::vbOK) {
        nGrid2->setFocus();
        return false;
    }
    QString error;
    if (!CV::borrar(m_emp.ntrab, m_vacs[row - 1], error)) {
        if (!error.isEmpty()) kv::MsgBox(error, kv::vbExclamation);
        return false;
    }
    m_vacs.removeAt(row - 1);
    return true;
}

void PRO_CAPVACA::verificar()
{
    CV::verificar(ConfigEmpresa().IP_ANIO, CV::avisoVerificacion());
}

void PRO_CAPVACA::reprocesar()
{
    QString error;
    if (!CV::reprocesar(m_emp.ntrab, error) && !error.isEmpty()) kv::MsgBox(error, kv::vbExclamation);
    refill();
}

void PRO_CAPVACA::importar()
{
    const QString archivo = nText4->Text().toString().trimmed();
    if (archivo.isEmpty()) {
        kv::MsgBox(QStringLiteral("Debe indicar el archivo a importar"), kv::vbInformation);
        return;
    }
    if (kv::MsgBox(QStringLiteral("¿Desea importar las vacaciones?"), kv::vbYesNo | kv::vbQuestion | kv::vbDefaultButton2) != kv::vbYes)
        return;
    const CV::Importacion r = CV::importar(archivo);
    for (const QString& a : r.avisos) kv::MsgBox(a);
    if (!r.error.isEmpty()) kv::MsgBox(r.error, kv::vbExclamation);
    if (!r.duplicados.isEmpty()) {
        sPrinter& p = kv::printer();
        p.IniciaReporte();
        for (const QString& d : r.duplicados) {
            p.Imprime(d);
            p.SaltoLinea();
        }
        p.TerminaReporte();
    }
    Frame3->hide();
    kv::MsgBox(QStringLiteral("Proceso terminado, se importaron ") + QString::number(r.importados) + QStringLiteral(" registros."),
               kv::vbInformation);
    refill();
}
