#pragma once
// A stored, doubly linked list of stored values of kind T (any SBase with a default constructor).
// Every item has a key of its own, "<list>_<id>", and the order is kept as links between item
// keys, so items can be added at either end, removed, moved and exchanged without rewriting the
// others. Stored under a list bound to L:
//
//   L_Origin      key of the head item (absent while the list is empty)
//   L_MaxId       next serial id (ids start at 0)
//   L_<id>...     the items, as each kind stores itself
//   <item>_n      key of the next item (absent for the tail)
//   <item>_p      key of the previous item (absent for the head); written, never read back
//
// Reading follows L_Origin and the "_n" links. A link that leads back to an item already read,
// or to a key this list never handed out, ends the list there with one error in the log.
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/log.h"
#include "framework/storage.h"

namespace VURovev::Common {

template <class T>
class SLinkList : public SBase {
  static_assert(std::is_base_of_v<SBase, T>);

 public:
  class Node {
   public:
    Node(std::shared_ptr<T> d, StorageBase* store) : sb(store), data(std::move(d)) {}
    const std::shared_ptr<T>& Data() const { return data; }
    const std::string& Key() const { return data->Key(); }
    Node* Next() const { return next; }
    Node* Previous() const { return previous; }
    void SetNext(Node* v) { setLink(next, v, "_n"); }
    void SetPrevious(Node* v) { setLink(previous, v, "_p"); }
    // Links in memory only, while reading.
    void InitNext(Node* n) { next = n; }
    void InitPrevious(Node* n) { previous = n; }
    // Removes the item and its two links from the store.
    void Delete() {
      data->Delete();
      if (sb) {
        sb->Delete(Key() + "_n");
        sb->Delete(Key() + "_p");
      }
    }

   private:
    void setLink(Node*& link, Node* v, const char* suffix) {
      if (link == v) return;
      link = v;
      if (!sb) return;
      if (v)
        sb->SetSrting(Key() + suffix, v->Key());
      else
        sb->Delete(Key() + suffix);
    }
    StorageBase* sb;
    std::shared_ptr<T> data;
    Node* next = nullptr;
    Node* previous = nullptr;
  };

  int Count() const { return count; }
  Node* First() const { return first; }
  Node* Last() const { return last; }

  void Read() override {
    clearMemory();
    originkey = key + "_Origin";
    MaxIDKey = key + "_MaxId";
    if (!sb) return;
    m_origin = sb->GetSrting(originkey, std::nullopt).value_or("");
    maxid = sb->GetInt(MaxIDKey, 0);
    if (m_origin.empty()) return;

    std::set<std::string> seen;
    Node* previous = nullptr;
    std::string itemKey = m_origin;
    while (true) {
      if (std::string why = brokenLink(itemKey, seen); !why.empty()) {
        engine::log::error("SLinkList \"" + key + "\": " + why + "; read " + std::to_string(count) +
                           " items up to there");
        break;
      }
      seen.insert(itemKey);
      auto item = std::make_shared<T>();
      item->Init(sb, itemKey);
      Node* node = own(std::move(item));
      if (previous) {
        node->InitPrevious(previous);
        previous->InitNext(node);
      } else {
        setFirst(node);
      }
      previous = node;
      ++count;
      auto next = sb->GetSrting(itemKey + "_n", std::nullopt);
      if (!next || next->empty()) break;
      itemKey = *next;
    }
    last = previous;
  }

  void Write() override {}

  void Delete() override {
    for (Node* n = first; n; n = n->Next()) n->Delete();
    setFirst(nullptr);
    last = nullptr;
    if (sb) sb->Delete(MaxIDKey);
    count = 0;
    nodes.clear();
  }

  std::shared_ptr<T> AddLast() {
    auto item = CeartNew();
    Node* node = own(item);
    if (last) {
      last->SetNext(node);
      node->SetPrevious(last);
    } else {
      setFirst(node);
    }
    last = node;
    ++count;
    return item;
  }

  std::shared_ptr<T> AddFirst() {
    auto item = CeartNew();
    Node* node = own(item);
    if (first) {
      first->SetPrevious(node);
      node->SetNext(first);
      setFirst(node);
    } else {
      setFirst(node);
      last = node;
    }
    ++count;
    return item;
  }

  void Remove(const T& d) {
    Node* node = FindNode(d);
    if (!node) return;
    Node* prev = node->Previous();
    Node* next = node->Next();
    if (prev) prev->SetNext(next);
    if (next) next->SetPrevious(prev);
    if (node == first) setFirst(next);
    if (node == last) last = prev;
    --count;
    node->Delete();
    disown(node);
  }

  std::vector<std::shared_ptr<T>> ToList() const {
    std::vector<std::shared_ptr<T>> out;
    for (Node* n = first; n; n = n->Next()) out.push_back(n->Data());
    return out;
  }

  std::shared_ptr<T> Find(const std::function<bool(const T&)>& predicate) const {
    for (Node* n = first; n; n = n->Next())
      if (predicate(*n->Data())) return n->Data();
    return nullptr;
  }

  // Stops after the first call that answers false.
  void ForEach(const std::function<bool(T&)>& predicate) const {
    for (Node* n = first; n; n = n->Next())
      if (!predicate(*n->Data())) return;
  }

  // Puts the item right before the one now at index: moved towards the head it ends at index,
  // towards the tail at index - 1.
  void MoveTo(const T& d, int index) {
    if (index >= count) return;
    Node* moving = FindNode(d);
    Node* target = GetNode(index);
    if (!moving || !target || moving == target) return;
    Node* prev = moving->Previous();
    Node* next = moving->Next();
    if (prev) prev->SetNext(next);
    if (next) next->SetPrevious(prev);
    if (moving == first) setFirst(next);
    if (moving == last) last = prev;

    Node* before = target->Previous();
    if (before) before->SetNext(moving);
    moving->SetPrevious(before);
    moving->SetNext(target);
    target->SetPrevious(moving);
    if (target == first) setFirst(moving);
  }

  void Switch(const T& d1, const T& d2) {
    Node* a = FindNode(d1);
    Node* b = FindNode(d2);
    if (!a || !b || a == b) return;
    // Write down the order with the two exchanged, then relink the nodes whose links changed.
    std::vector<Node*> order;
    for (Node* n = first; n; n = n->Next()) order.push_back(n == a ? b : n == b ? a : n);
    relink(order);
  }

  Node* FindNode(const T& d) const {
    for (Node* n = first; n; n = n->Next())
      if (n->Key() == d.Key()) return n;
    return nullptr;
  }

  Node* GetNode(int index) const {
    if (index >= count || index < 0) return nullptr;
    Node* n = first;
    for (int i = 0; i < index && n; ++i) n = n->Next();
    return n;
  }

  std::shared_ptr<T> CeartNew() {
    auto item = std::make_shared<T>();
    item->Init(sb, key + "_" + std::to_string(MaxID()));
    return item;
  }

  int MaxID() {
    int id = maxid++;
    if (sb) sb->SetInt(MaxIDKey.empty() ? key + "_MaxId" : MaxIDKey, maxid);
    return id;
  }

 private:
  // Empty when itemKey may be read next; otherwise why not.
  std::string brokenLink(const std::string& itemKey, const std::set<std::string>& seen) const {
    if (seen.count(itemKey)) return "the link to \"" + itemKey + "\" leads back into the list";
    const std::string prefix = key + "_";
    bool ours = itemKey.size() > prefix.size() && itemKey.compare(0, prefix.size(), prefix) == 0;
    if (ours) {
      std::string digits = itemKey.substr(prefix.size());
      ours = digits.size() <= 9 && digits.find_first_not_of("0123456789") == std::string::npos &&
             std::stoi(digits) < maxid;
    }
    if (!ours) return "the link to \"" + itemKey + "\" names no item of this list";
    return {};
  }

  void setFirst(Node* v) {
    if (v == first) return;
    first = v;
    if (!sb) return;
    if (v) {
      m_origin = v->Key();
      sb->SetSrting(originkey.empty() ? key + "_Origin" : originkey, m_origin);
    } else {
      sb->Delete(originkey.empty() ? key + "_Origin" : originkey);
    }
  }

  void relink(const std::vector<Node*>& order) {
    for (size_t i = 0; i < order.size(); ++i) {
      order[i]->SetPrevious(i > 0 ? order[i - 1] : nullptr);
      order[i]->SetNext(i + 1 < order.size() ? order[i + 1] : nullptr);
    }
    setFirst(order.empty() ? nullptr : order.front());
    last = order.empty() ? nullptr : order.back();
  }

  Node* own(std::shared_ptr<T> item) {
    nodes.push_back(std::make_unique<Node>(std::move(item), sb));
    return nodes.back().get();
  }
  void disown(Node* node) {
    for (auto it = nodes.begin(); it != nodes.end(); ++it)
      if (it->get() == node) {
        nodes.erase(it);
        return;
      }
  }
  void clearMemory() {
    first = last = nullptr;
    count = 0;
    nodes.clear();
  }

  std::vector<std::unique_ptr<Node>> nodes;
  Node* first = nullptr;
  Node* last = nullptr;
  int count = 0;
  std::string originkey;
  std::string m_origin;
  int maxid = 0;
  std::string MaxIDKey;
};

}  // namespace VURovev::Common
