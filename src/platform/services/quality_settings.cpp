/*
 * Loads the table of graphics levels, checks it and keeps track of which one is selected. load
 * reads the whole JSON object first, then checks each level while matching the two default names
 * to indexes, so the order of the keys does not matter. The rest of the class relies on what load
 * guarantees: at least one level, and a current index that lies inside the table. chooseForDevice
 * and setLevel both overwrite that same index, so the later call wins.
 */
#include "platform/services/quality_settings.h"

#include <algorithm>
#include <cctype>

#include "platform/core/json.h"
#include "platform/core/registry.h"

namespace ws {

// load's checks report problems under these same field names, so a rename has to be made in both
// places.
void QualityLevel::reflect(TypeBuilder<QualityLevel>& t) {
    t.field("name", &QualityLevel::name)
        .field("shadows", &QualityLevel::shadows)
        .field("shadowResolution", &QualityLevel::shadowResolution)
        .field("shadowDistance", &QualityLevel::shadowDistance)
        .field("softShadows", &QualityLevel::softShadows)
        .field("vertexLighting", &QualityLevel::vertexLighting)
        .field("fog", &QualityLevel::fog)
        .field("drawDistance", &QualityLevel::drawDistance)
        .field("vegetationDensity", &QualityLevel::vegetationDensity)
        .field("vegetationDistance", &QualityLevel::vegetationDistance)
        .field("particleDensity", &QualityLevel::particleDensity)
        .field("msaa", &QualityLevel::msaa)
        .field("renderScale", &QualityLevel::renderScale)
        .field("frameRate", &QualityLevel::frameRate);
}

QualitySettings QualitySettings::load(const std::string& file) {
    const Json j = readJsonFile(file);
    ReadContext ctx(file);
    if (!j.is_object())
        ctx.fail(std::string("an object with \"levels\" and \"default\", got ") + jsonKind(j));
    QualitySettings q;
    std::string defaultName, hardwareName;
    for (auto it = j.begin(); it != j.end(); ++it) {
        ReadContext::Scope s(ctx, it.key());
        if (it.key() == "levels")
            Codec<std::vector<QualityLevel>>::read(it.value(), q.levels_, ctx);
        else if (it.key() == "default")
            Codec<std::string>::read(it.value(), defaultName, ctx);
        else if (it.key() == "hardwareDefault")
            Codec<std::string>::read(it.value(), hardwareName, ctx);
        else
            ctx.fail("\"levels\", \"default\" or \"hardwareDefault\"; \"" + it.key() + "\" is none of them");
    }
    // Must come before the lookups below: current_ is 0 from the start, and levels_[0] has to
    // exist.
    if (q.levels_.empty()) {
        ReadContext::Scope s(ctx, "levels");
        ctx.fail("at least one quality level");
    }
    for (size_t i = 0; i < q.levels_.size(); ++i) {
        ReadContext::Scope s(ctx, "levels");
        ReadContext::Scope n(ctx, i);
        const QualityLevel& l = q.levels_[i];
        // Scopes nest as levels, index, field, so a failure points at the exact value, such as
        // frameRate of level 2.
        auto check = [&](bool ok, const char* field, const char* want) {
            if (ok) return;
            ReadContext::Scope f(ctx, field);
            ctx.fail(want);
        };
        // With empty names ruled out, a missing "default" key, which leaves defaultName empty, can
        // match no level and is caught after the loop.
        check(!l.name.empty(), "name", "a name for the level");
        check(l.renderScale >= 0.25f && l.renderScale <= 1.0f, "renderScale",
              "a render scale from 0.25 to 1");
        check(l.msaa >= 0 && l.msaa <= 16, "msaa", "0 to 16 samples");
        // The lower bound also keeps the rate a valid divisor for FramePacer::due, which computes
        // 1.0 / rate.
        check(l.frameRate >= 30 && l.frameRate <= 120, "frameRate", "30 to 120 frames a second");
        check(l.shadowResolution >= 64 && l.shadowResolution <= 8192, "shadowResolution",
              "64 to 8192 texels");
        check(l.shadowDistance > 0, "shadowDistance", "a distance above 0");
        check(l.drawDistance >= 10, "drawDistance", "a draw distance of at least 10 metres");
        check(l.vegetationDensity >= 0 && l.vegetationDensity <= 1, "vegetationDensity",
              "a share from 0 to 1");
        check(l.vegetationDistance >= 0, "vegetationDistance", "a distance of 0 or more");
        check(l.particleDensity >= 0 && l.particleDensity <= 1, "particleDensity", "a share from 0 to 1");
        // If two levels share the name, the later one is taken.
        if (l.name == defaultName) q.current_ = static_cast<int>(i);
        if (l.name == hardwareName) q.hardware_ = static_cast<int>(i);
    }
    // An unmatched name leaves current_ at 0, so comparing the name again tells "not found" from a
    // real match on level 0.
    if (q.levels_[static_cast<size_t>(q.current_)].name != defaultName) {
        ReadContext::Scope s(ctx, "default");
        ctx.fail("the name of one of the levels, got \"" + defaultName + "\"");
    }
    if (!hardwareName.empty() && q.hardware_ < 0) {
        ReadContext::Scope s(ctx, "hardwareDefault");
        ctx.fail("the name of one of the levels, got \"" + hardwareName + "\"");
    }
    // Without a "hardwareDefault" both kinds of device start at the same level. From here on
    // hardware_ is a valid index.
    if (q.hardware_ < 0) q.hardware_ = q.current_;
    return q;
}

int QualitySettings::find(const std::string& nameOrIndex) const {
    auto fold = [](const std::string& t) {
        std::string out;
        for (char c : t)
            if (std::isalnum(static_cast<unsigned char>(c)))
                out += char(std::tolower(static_cast<unsigned char>(c)));
        return out;
    };
    // Names are tried before indexes, so a level named "2" wins over the level at index 2.
    for (size_t i = 0; i < levels_.size(); ++i)
        if (fold(levels_[i].name) == fold(nameOrIndex)) return static_cast<int>(i);
    // Digits only, so no sign gets through, and at most three of them, so stoi cannot overflow:
    // "007" gives 7, while "1000" falls through to -1.
    if (!nameOrIndex.empty() && nameOrIndex.find_first_not_of("0123456789") == std::string::npos &&
        nameOrIndex.size() < 4) {
        const int i = std::stoi(nameOrIndex);
        if (i < static_cast<int>(levels_.size())) return i;
    }
    return -1;
}

void QualitySettings::chooseForDevice(bool software) {
    // Replaces whatever level is selected, so a level picked by the user has to be set after this
    // call.
    if (!software) current_ = hardware_;
}

std::vector<std::string> QualitySettings::names() const {
    std::vector<std::string> out;
    for (const QualityLevel& l : levels_) out.push_back(l.name);
    return out;
}

void QualitySettings::setLevel(int index) {
    // With four levels, 9 becomes 3 and -1 becomes 0. The clamp needs a table that is not empty,
    // since its upper bound would otherwise be -1.
    current_ = std::clamp(index, 0, static_cast<int>(levels_.size()) - 1);
}

}  // namespace ws
