#include "TOutputGuard.h"

#include "EFCreateError.h"

#include <QFile>
#include <QFileInfo>
#include <optional>
#include <sys/stat.h>

namespace {

using Identity = TOutputGuard::Identity;
using Place = TOutputGuard::Place;

Identity IdentityFrom(const struct stat& st) { return Identity{st.st_dev, st.st_ino}; }

std::optional<Identity> IdentityAt(const QString& path) {
  struct stat st;
  if (::stat(QFile::encodeName(path).constData(), &st) != 0) return std::nullopt;
  return IdentityFrom(st);
}

// The directory (by identity) and the name where a write to `path` would create its file,
// after following a dangling symbolic link's chain.
std::optional<Place> PlaceOf(QString path) {
  // The kernel gives up after 40 links; so does this.
  for (int hops = 0; hops < 40; ++hops) {
    const QFileInfo info(path);
    if (!info.isSymLink()) {
      const auto directory = IdentityAt(info.absolutePath());
      if (!directory) return std::nullopt;
      return Place{*directory, info.fileName()};
    }
    path = info.symLinkTarget();
  }
  return std::nullopt;
}

}  // namespace

TOutputGuard::TOutputGuard(QStringList protectedFiles) {
  for (QString& file : protectedFiles) {
    Protected p{std::move(file), std::nullopt, std::nullopt};
    p.identity = IdentityAt(p.path);
    if (!p.identity) p.place = PlaceOf(p.path);
    m_files.push_back(std::move(p));
  }
}

QString TOutputGuard::Clash(const QString& path) const {
  if (const auto target = IdentityAt(path))
    for (const Protected& file : m_files)
      if (file.identity == target) return file.path;
  // A protected file that did not exist when the guard was made is told by where it
  // would be: the write would create it, or it has appeared there since.
  std::optional<Place> place;
  for (const Protected& file : m_files) {
    if (!file.place) continue;
    if (!place && !(place = PlaceOf(path))) return QString();
    if (file.place == place) return file.path;
  }
  return QString();
}

std::optional<Identity> TOutputGuard::IdentityOf(int fd) {
  struct stat st;
  if (::fstat(fd, &st) != 0) return std::nullopt;
  return IdentityFrom(st);
}

QStringList TOutputGuard::NewNamesIn(const Identity& directory) const {
  QStringList names;
  for (const Protected& file : m_files)
    if (file.place && file.place->directory == directory) names << file.place->name;
  return names;
}

void TOutputGuard::Check(const QString& path) const {
  const QString clash = Clash(path);
  if (!clash.isEmpty())
    throw EFCreateError(
        QStringLiteral("Cannot write '%1': it is the database file '%2'").arg(path, clash));
}
