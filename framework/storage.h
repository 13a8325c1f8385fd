#pragma once
// Values that live in a key-value store. A store (`StorageBase`; `PlexaStorage` over the engine's
// preferences store) and stored values bound to one store and one key (`SInt`, `SFloat`,
// `SString`, the record `SStruct` and the list `SLinkList`): each reads itself when bound with
// Init and writes itself through whenever its value changes. A record derives its fields' keys
// from its own ("player" + "gold" -> "player_gold"), so a tree of values maps onto flat keys.
//
// A value read or written before Init binds it to a store keeps its value in memory and reads as
// its default; nothing fails.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace engine {
class PrefsStore;
}

namespace VURovev::Common {

class StorageBase {
 public:
  virtual ~StorageBase() = default;
  virtual void SetInt(const std::string& key, int32_t v) = 0;
  virtual void SetFloat(const std::string& key, float v) = 0;
  virtual void SetSrting(const std::string& key, const std::string& v) = 0;
  virtual int32_t GetInt(const std::string& key, int32_t def) = 0;
  virtual float GetFloat(const std::string& key, float def) = 0;
  // A text key that is absent reads as def; std::nullopt stands for "no text".
  virtual std::optional<std::string> GetSrting(const std::string& key, const std::optional<std::string>& def) = 0;
  virtual void Delete(const std::string& key) = 0;
  virtual void Save() = 0;
};

// Over the engine's preferences store (not owned). Floats are kept as their shortest decimal text,
// since the store holds integers and texts only; a key that holds something else reads as def.
class PlexaStorage : public StorageBase {
 public:
  explicit PlexaStorage(engine::PrefsStore& prefs) : prefs_(&prefs) {}
  void SetInt(const std::string& key, int32_t v) override;
  void SetFloat(const std::string& key, float v) override;
  void SetSrting(const std::string& key, const std::string& v) override;
  int32_t GetInt(const std::string& key, int32_t def) override;
  float GetFloat(const std::string& key, float def) override;
  std::optional<std::string> GetSrting(const std::string& key, const std::optional<std::string>& def) override;
  void Delete(const std::string& key) override;
  // Writes the store's pending changes to disk now.
  void Save() override;

 private:
  engine::PrefsStore* prefs_;
};

class SBase {
 public:
  virtual ~SBase() = default;
  const std::string& Key() const { return key; }
  bool Bound() const { return sb != nullptr; }

  // Binds the value to a store (not owned; it must outlive the value) and a key, then reads it.
  void Init(StorageBase* store, std::string k) {
    sb = store;
    key = std::move(k);
    OnInit();
  }
  void Save() {
    if (sb) sb->Save();
  }

  virtual void OnInit() { Read(); }
  virtual void Write() = 0;
  virtual void Read() = 0;
  virtual void Delete() = 0;

 protected:
  StorageBase* sb = nullptr;
  std::string key;
};

class SInt : public SBase {
 public:
  int32_t Value() const { return value; }
  void SetValue(int32_t v) {
    if (v == value) return;
    value = v;
    Write();
  }
  int32_t Def() const { return def; }
  void SetDef(int32_t d) { def = d; }

  void Read() override {
    if (sb) value = sb->GetInt(key, def);
  }
  void Write() override {
    if (sb) sb->SetInt(key, value);
  }
  void Delete() override {
    if (sb) sb->Delete(key);
    value = def;
  }

 private:
  int32_t value = 0;
  int32_t def = 0;
};

class SFloat : public SBase {
 public:
  float Value() const { return value; }
  void SetValue(float v) {
    if (v == value) return;  // a NaN never compares equal, so it always writes
    value = v;
    Write();
  }
  float Def() const { return def; }
  void SetDef(float d) { def = d; }

  void Read() override {
    if (sb) value = sb->GetFloat(key, def);
  }
  void Write() override {
    if (sb) sb->SetFloat(key, value);
  }
  void Delete() override {
    if (sb) sb->Delete(key);
    value = def;
  }

 private:
  float value = 0;
  float def = 0;
};

// std::nullopt is "no text" and equals only itself.
class SString : public SBase {
 public:
  const std::optional<std::string>& Value() const { return value; }
  void SetValue(std::optional<std::string> v) {
    if (v == value) return;
    value = std::move(v);
    Write();
  }
  const std::optional<std::string>& Def() const { return def; }
  void SetDef(std::optional<std::string> d) { def = std::move(d); }

  void Read() override {
    if (sb) value = sb->GetSrting(key, def);
  }
  // No text writes nothing but removes the key, so that it reads back as the default.
  void Write() override {
    if (!sb) return;
    if (value)
      sb->SetSrting(key, *value);
    else
      sb->Delete(key);
  }
  void Delete() override {
    if (sb) sb->Delete(key);
    value = def;
  }

 private:
  std::optional<std::string> value;
  std::optional<std::string> def;
};

// The default of a record's field: one int, one float or one text; the other two stay 0, 0 and
// no text. Each scalar kind takes its own member only.
struct SDefAttribute {
  SDefAttribute(int v) : intv(v) {}  // NOLINT: written like the attribute it stands for
  SDefAttribute(float v) : floatv(v) {}  // NOLINT
  SDefAttribute(const char* v) : stringv(std::string(v)) {}  // NOLINT
  SDefAttribute(std::string v) : stringv(std::move(v)) {}  // NOLINT
  int32_t intv = 0;
  float floatv = 0;
  std::optional<std::string> stringv;
};

// A record whose fields are stored values. A subclass holds them as std::shared_ptr members and
// lists every public field, in declaration order, in Fields():
//
//   struct Hero : SStruct {
//     std::shared_ptr<SInt> level;
//     std::shared_ptr<SString> name;
//     void Fields(FieldList& f) override { f("level", level, 1); f("name", name); }
//   };
//
// Read (run by Init) makes a fresh value for every field, binds it to the key "<record>_<field>"
// and lets it read itself (a nested record recurses). A field that is not a stored value is
// reported with "<name> no suppot!" and left as it is.
class SStruct : public SBase {
 public:
  class FieldList {
   public:
    template <class V>
    void operator()(std::string_view name, std::shared_ptr<V>& field, std::optional<SDefAttribute> def = {}) {
      if constexpr (std::is_base_of_v<SBase, V>) {
        if (deleting_) {
          if (field) field->Delete();
          return;
        }
        auto made = std::make_shared<V>();
        if (def) {
          if constexpr (std::is_same_v<V, SInt>) made->SetDef(def->intv);
          if constexpr (std::is_same_v<V, SFloat>) made->SetDef(def->floatv);
          if constexpr (std::is_same_v<V, SString>) made->SetDef(def->stringv);
        }
        made->Init(owner_->sb, owner_->key + "_" + std::string(name));
        field = std::move(made);
      } else {
        unsupported(name);
      }
    }
    template <class V>
    void operator()(std::string_view name, V& /*field*/, std::optional<SDefAttribute> = {}) {
      unsupported(name);
    }

   private:
    friend class SStruct;
    FieldList(SStruct* owner, bool deleting) : owner_(owner), deleting_(deleting) {}
    void unsupported(std::string_view name);
    SStruct* owner_;
    bool deleting_;
  };

  void Read() override;
  void Write() override {}  // each field writes itself
  void Delete() override;

 protected:
  virtual void Fields(FieldList& f) = 0;
};

}  // namespace VURovev::Common
