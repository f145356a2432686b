#include "attendance/VAR_ROLESVAC.h"

#include "controls/nButton.h"
#include "controls/nCheck.h"
#include "controls/nGrid.h"
#include "controls/nLabel.h"
#include "controls/nText.h"
#include "core/Db.h"
#include "core/MsgBox.h"
#include "core/RutinasAsistencia.h"
#include "core/SqlEjecuta.h"
#include "core/sPrinter.h"
#include "core/tCatClasesLaborales.h"
#include "core/tConfigEmpresa.h"
#include "core/tUsuarios.h"
#include "core/ui/Constructor.h"
#include "engine/VA_GENDIAS.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace RV = RolesVacaciones;

namespace {

const char* const kRolesvacTipos[] = {"Semanal", "Quincenal", "Mensual", "Decenal", "Especial"};

QDate rolesvacFecha(const QVariant& v)
{
    if (v.typeId() == QMetaType::QDate) return v.toDate();
    return QDate::fromString(v.toString().trimmed(), QStringLiteral("dd/MM/yyyy"));
}

} // namespace

VAR_ROLESVAC::VAR_ROLESVAC(QWidget* parent) : QWidget(parent), m_clases(new tCatClasesLaborales)
{
    setObjectName(QStringLiteral("VAR_ROLESVAC"));
    setWindowTitle(QStringLiteral("Tabla de roles vacacionales"));
    m_clases->Leer();
    ui::Constructor b(this);
    m_anio = b.texto(this, {"nAnio", nText::numeros, "Año", 500, 0, 0, 1200, 4});
    m_tipo = b.texto(this, {"nPeriodos", nText::ComboList, "Tipo de nómina", 1300, 0, 0, 3000});
    m_clase = b.texto(this, {"nCL", nText::numeros, "Clase laboral", 1200, 0, 0, 1700, 1});
    m_complemento = b.texto(this, {"nComplemento", nText::numeros, "Días de complemento", 1800, 0, 0, 2500, 4});
    const char* const dias[] = {"Lunes", "Martes", "Miércoles", "Jueves", "Viernes", "Sábado", "Domingo"};
    for (int i = 0; i < 7; ++i) m_dias[size_t(i)] = b.casilla(this, {QStringLiteral("chkDia%1").arg(i), QString::fromUtf8(dias[i])});
    m_festivos = b.casilla(this, {"chkFestivos", "Días festivos"});
    m_festivos->setEnabled(false);
    m_verFestivos = b.etiqueta(this, {"lblMostrarFestivos", "Mostrar festivos"});
    m_verFestivos->setHiperLink(true);
    m_semestral = b.casilla(this, {"chkSemestral", "Periodo semestral"});
    m_anual = b.casilla(this, {"chkAnual", "Periodo anual"});
    auto* encabezado = b.etiqueta(this, {"lblCaptura", "Capture cada rol"});
    m_roles = b.rejilla(this, QStringLiteral("nGrid2"), 0, 0, 0, 0);
    m_roles->setCols(ColDia);
    const std::pair<const char*, int> cols[] = {{"Número de |rol", 70}, {"Quincena | de pago", 70}, {" Fecha de | inicio", 80},
                                                {"| Mes", 90}, {"", 0}, {"", 0}, {"", 0}, {"", 0}, {" Día de | Inicio", 55}};
    m_roles->setHeaderLines(2);
    for (int c = 1; c <= ColDia; ++c) {
        m_roles->setColHeader(c, QString::fromUtf8(cols[c - 1].first));
        m_roles->setColWidth(c, cols[c - 1].second);
        if (cols[c - 1].second == 0) m_roles->setColVisible(c, false);
    }
    m_roles->setAllowSort(false);
    auto* dt = b.etiqueta(this, {"lblTermino", "Días de término"});
    auto crearTabla = [&](const char* nombre) {
        nGrid* g = b.rejilla(this, QString::fromLatin1(nombre), 0, 0, 0, 0);
        g->setCols(22);
        for (int c = 1; c <= 22; ++c) {
            g->setColWidth(c, c <= 6 ? 55 : 0);
            if (c > 6) g->setColVisible(c, false);
        }
        g->setAllowEdit(false);
        g->setAllowSort(false);
        return g;
    };
    m_tabla1 = crearTabla("Tabla1");
    m_tabla2 = crearTabla("Tabla2");
    auto* t2 = b.etiqueta(this, {"lblTabla2", "Tabla 2 con complemento"});
    m_generar = b.boton(this, {"nGenerar", "Generar"});
    m_grabar = b.boton(this, {"nGrabar", "Grabar"});
    m_cancelar = b.boton(this, {"nCancelar", "Cancelar"});
    m_imprimir = b.boton(this, {"nImprimir", "Imprimir"});
    for (nButton* bt : {m_generar, m_grabar, m_cancelar, m_imprimir}) bt->setMinimumSize(110, 28);

    const tConfigEmpresa& cfg = ConfigEmpresa();
    for (int n = 1; n <= 5; ++n)
        if (cfg.ITPTIP(n) == QLatin1String("S")) m_tipo->AddItem(QString::fromLatin1(kRolesvacTipos[n - 1]), n, n);
    if (m_tipo->ListCount() == 0) m_tipo->AddItem(QString::fromLatin1(kRolesvacTipos[0]), 1, 1);

    auto* lay = new QVBoxLayout(this);
    auto* f1 = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{m_anio, m_tipo, m_clase, m_complemento}) f1->addWidget(w);
    f1->addStretch();
    lay->addLayout(f1);
    auto* f2 = new QHBoxLayout;
    for (nCheck* c : m_dias) f2->addWidget(c);
    f2->addStretch();
    lay->addLayout(f2);
    auto* f3 = new QHBoxLayout;
    f3->addWidget(m_festivos);
    f3->addWidget(m_verFestivos);
    for (nCheck* c : {m_semestral, m_anual}) f3->addWidget(c);
    f3->addStretch();
    lay->addLayout(f3);
    lay->addWidget(encabezado);
    lay->addWidget(m_roles, 2);
    lay->addWidget(dt);
    lay->addWidget(m_tabla1, 1);
    lay->addWidget(t2);
    lay->addWidget(m_tabla2, 1);
    auto* f4 = new QHBoxLayout;
    for (nButton* bt : {m_generar, m_grabar, m_cancelar, m_imprimir}) f4->addWidget(bt);
    f4->addStretch();
    lay->addLayout(f4);
    b.terminar();

    connect(m_semestral, &nCheck::Click, this, [this] { m_anual->setValue(!m_semestral->Value()); });
    connect(m_anual, &nCheck::Click, this, [this] { m_semestral->setValue(!m_anual->Value()); });
    connect(m_generar, &nButton::Click, this, [this] {
        if (kv::MsgBox(QStringLiteral("¿Está seguro de procesar todos los días de término?"),
                       kv::vbYesNo | kv::vbQuestion | kv::vbDefaultButton2, QStringLiteral("Roles de vacaciones")) == kv::vbYes)
            GenerarTermino(0);
    });
    connect(m_grabar, &nButton::Click, this, [this] { GrabarRoles(); });
    connect(m_verFestivos, &nLabel::Click, this, &VAR_ROLESVAC::mostrarFestivos);
    connect(m_cancelar, &nButton::Click, this, &VAR_ROLESVAC::RefillActual);
    connect(m_imprimir, &nButton::Click, this, [this] {
        sPrinter p;
        Reporte(p);
    });
    connect(m_roles, &nGrid::Delete, this, [this](long& fila, bool& cancel) { cancel = !borrarRenglon(fila); });
    for (nText* t : {m_anio, m_clase})
        connect(t, &nText::Validar, this, [this](QVariant&, bool&) { RefillActual(); });

    const int guardado = RV::anioCatalogo();
    setSeleccion(guardado > 0 ? guardado : cfg.IGEANO + 1, m_tipo->ItemData(1).toInt(), 1);
    m_complemento->setText(5);
}

VAR_ROLESVAC::~VAR_ROLESVAC()
{
    if (kv::hasCompanyConnection() && anio() > 0) RV::guardarAnioCatalogo(anio());
    delete m_clases;
}

int VAR_ROLESVAC::anio() const
{
    return m_anio->Text().toInt();
}

void VAR_ROLESVAC::setSeleccion(int anio, int tipo, int clase)
{
    m_anio->setText(anio);
    for (int i = 1; i <= m_tipo->ListCount(); ++i)
        if (m_tipo->ItemData(i).toInt() == tipo) m_tipo->setListIndex(i);
    m_clase->setText(clase);
    RefillActual();
}

QString VAR_ROLESVAC::descansos() const
{
    QString s;
    for (nCheck* c : m_dias) s += c->Value() ? QLatin1Char('S') : QLatin1Char('N');
    return s;
}

void VAR_ROLESVAC::ponerTerminos(long fila, const RV::Rol& r)
{
    for (int k = 1; k <= 11; ++k) {
        const QDate f = r.fin[size_t(k - 1)], c = r.finCom[size_t(k - 1)];
        // Semestral rows show the odd columns in the six visible bands.
        const int vis = r.semestral ? (k % 2 == 1 ? (k + 1) / 2 : 0) : k;
        if (vis >= 1 && vis <= 11) {
            m_tabla1->setTextMatrix(fila, vis, f.isValid() ? QVariant(f.day()) : QVariant(QString()));
            m_tabla2->setTextMatrix(fila, vis, c.isValid() ? QVariant(c.day()) : QVariant(QString()));
        }
        m_tabla1->setTextMatrix(fila, k + 11, f);
        m_tabla2->setTextMatrix(fila, k + 11, c);
    }
}

void VAR_ROLESVAC::RefillActual()
{
    const int tipo = m_tipo->ItemData(qMax(1, m_tipo->ListIndex())).toInt();
    const QList<RV::Rol> roles = anio() > 0 ? RV::leerRoles(anio(), tipo, m_clase->Text().toInt()) : QList<RV::Rol>();
    for (nGrid* g : {m_roles, m_tabla1, m_tabla2}) {
        g->Clear();
        g->setRows(qMax<long>(20, roles.size() + 1));
    }
    bool semestral = false;
    for (int i = 0; i < roles.size(); ++i) {
        const RV::Rol& r = roles[i];
        const long f = i + 1;
        semestral = semestral || r.semestral;
        m_roles->setTextMatrix(f, ColNumero, qlonglong(r.numero));
        m_roles->setTextMatrix(f, ColQuincena, qlonglong(r.periodoPago));
        m_roles->setTextMatrix(f, ColInicio, r.inicio.toString(QStringLiteral("dd/MM/yyyy")));
        m_roles->setTextMatrix(f, ColMes, RV::nombreMes(r.inicio.month()));
        m_roles->setTextMatrix(f, ColPeriodo, qlonglong(r.periodoPago));
        m_roles->setTextMatrix(f, ColUsuario, r.usuario > 0 ? Usuario().USER_NAME(r.usuario) : QString());
        m_roles->setTextMatrix(f, ColFecha, r.modificado.toString(QStringLiteral("dd/MM/yyyy")));
        m_roles->setTextMatrix(f, ColMarca, 0);
        m_roles->setTextMatrix(f, ColDia, r.inicio.day());
        ponerTerminos(f, r);
    }
    m_semestral->setValue(semestral);
    m_anual->setValue(!semestral);
    const QString d = roles.isEmpty() ? QStringLiteral("NNNNNNN") : roles.first().descansos;
    for (int i = 0; i < 7; ++i) m_dias[size_t(i)]->setValue(d.mid(i, 1) == QLatin1String("S"));
    m_complemento->setText(roles.isEmpty() ? 0 : roles.first().complemento);
    const QStringList titulos = semestral ? QStringList{"1 y 2", "3 y 4", "5 y 6", "7 y 8", "9 y 10", "11 en adelante"}
                                          : QStringList{"1", "2", "3", "4", "5", "6..."};
    for (int c = 1; c <= 6; ++c)
        for (nGrid* g : {m_tabla1, m_tabla2}) g->setColHeader(c, titulos[c - 1]);
    BuscarFestivos();
    m_grabar->setEnabled(false);
    m_cancelar->setEnabled(false);
}

void VAR_ROLESVAC::BuscarFestivos()
{
    m_festivos->setValue(anio() > 0
                         && kv::sql::escalar(QStringLiteral("SELECT COUNT(*) FROM [Catalogo Dias Festivos] WHERE FECHA BETWEEN ? AND ?"),
                                             {QDate(anio(), 1, 1), QDate(anio(), 12, 31)},
                                             kv::sql::Donde(QStringLiteral("VAR_ROLESVAC"), QStringLiteral("BuscarFestivos")), 0)
                                    .toLongLong()
                                > 0);
}

void VAR_ROLESVAC::mostrarFestivos()
{
    VA_GENDIAS::Doit(qint16(anio()));
    VA_GENDIAS dlg(this);
    dlg.exec();
    // Holidays generated there count for the indicator at once.
    BuscarFestivos();
}

RV::Rol VAR_ROLESVAC::deLinea(long fila) const
{
    RV::Rol r;
    r.anio = anio();
    r.tipo = m_tipo->ItemData(qMax(1, m_tipo->ListIndex())).toInt();
    r.clase = m_clase->Text().toInt();
    r.numero = long(m_roles->TextMatrix(fila, ColNumero).toLongLong());
    const long periodo = long(m_roles->TextMatrix(fila, ColPeriodo).toLongLong());
    r.periodoPago = periodo > 0 ? periodo : long(m_roles->TextMatrix(fila, ColQuincena).toLongLong());
    QDate inicio = rolesvacFecha(m_roles->TextMatrix(fila, ColInicio));
    // A start typed in another year moves into the roster year (29 February to 1 March).
    if (inicio.isValid() && inicio.year() != r.anio && r.anio > 0) {
        const QDate movida(r.anio, inicio.month(), inicio.day());
        inicio = movida.isValid() ? movida : QDate(r.anio, 3, 1);
    }
    r.inicio = inicio;
    r.complemento = m_complemento->Text().toInt();
    r.semestral = m_semestral->Value();
    r.descansos = descansos();
    for (int k = 1; k <= 11; ++k) {
        r.fin[size_t(k - 1)] = rolesvacFecha(m_tabla1->TextMatrix(fila, k + 11));
        r.finCom[size_t(k - 1)] = rolesvacFecha(m_tabla2->TextMatrix(fila, k + 11));
    }
    return r;
}

bool VAR_ROLESVAC::GenerarTermino(long fila)
{
    const QString e = RV::validarAnio(anio());
    if (!e.isEmpty()) {
        kv::MsgBox(e, kv::vbExclamation);
        return false;
    }
    const RV::Calendario cal = RV::Calendario::leer(anio(), descansos());
    const std::array<int, 6> dias = RV::diasPorBanda(*m_clases, m_clase->Text().toInt());
    for (long f = fila > 0 ? fila : 1; f <= (fila > 0 ? fila : m_roles->Rows()); ++f) {
        RV::Rol r = deLinea(f);
        if (r.numero <= 0) continue;
        QString error;
        if (!RV::generarTermino(r, dias, cal, error)) {
            kv::MsgBox(error, kv::vbExclamation);
            return false;
        }
        m_roles->setTextMatrix(f, ColInicio, r.inicio.toString(QStringLiteral("dd/MM/yyyy")));
        m_roles->setTextMatrix(f, ColMes, RV::nombreMes(r.inicio.month()));
        m_roles->setTextMatrix(f, ColDia, r.inicio.day());
        ponerTerminos(f, r);
        m_roles->setTextMatrix(f, ColMarca, 1);
    }
    m_grabar->setEnabled(true);
    m_cancelar->setEnabled(true);
    return true;
}

bool VAR_ROLESVAC::GrabarRoles()
{
    QList<RV::Rol> cambiados;
    for (long f = 1; f <= m_roles->Rows(); ++f)
        if (m_roles->TextMatrix(f, ColMarca).toInt() > 0) cambiados << deLinea(f);
    if (anio() == 0 || !cambiados.isEmpty()) {
        QString error;
        RV::Rol sinAnio;
        if (!RV::grabarRoles(cambiados.isEmpty() ? QList<RV::Rol>{sinAnio} : cambiados, error)) {
            kv::MsgBox(error, kv::vbExclamation);
            return false;
        }
    }
    RefillActual();
    return true;
}

bool VAR_ROLESVAC::borrarRenglon(long fila)
{
    if (kv::MsgBox(QStringLiteral("¿Borrar Registro?"), kv::vbOKCancel | kv::vbDefaultButton2, QStringLiteral("Borrar")) != kv::vbOK)
        return false;
    const RV::Rol r = deLinea(fila);
    return r.numero <= 0 || RV::borrarRol(r.anio, r.tipo, r.clase, r.numero);
}

void VAR_ROLESVAC::Reporte(sPrinter& p)
{
    const int clase = m_clase->Text().toInt();
    RV::Reporte(p, anio(), m_tipo->ItemData(qMax(1, m_tipo->ListIndex())).toInt(), clase, m_tipo->Text().toString(),
                m_clases->nombre(clase));
}
