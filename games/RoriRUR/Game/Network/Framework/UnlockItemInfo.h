#pragma once
// One thing the upgrade shop sells: a character class (kind 0) or another
// item (kind 1), with its index in that kind's table, its texts, its price
// and whether the player owns it or can afford it now.

#include <string>

class IUnlockItemInfo {
 public:
  virtual ~IUnlockItemInfo() = default;
  virtual int GetKind() const = 0;
  virtual const std::string& GetName() const = 0;
  virtual int GetIndex() const = 0;
  virtual const std::string& GetTitle() const = 0;
  virtual float GetPrice() const = 0;
  virtual const std::string& GetSecondText() const = 0;
  virtual const std::string& GetThirdText() const = 0;
  virtual bool IsOfferedForSale() const = 0;
  virtual bool IsPurchased() const = 0;
  virtual void SetPurchased(bool purchased) = 0;
  virtual void SetOffered(bool offered) = 0;
};

class UnlockItemInfo : public IUnlockItemInfo {
 public:
  UnlockItemInfo(std::string name, int kind, int index, std::string title, float price, std::string secondText,
                 std::string thirdText)
      : m_Kind(kind),
        m_Name(std::move(name)),
        m_Index(index),
        m_Title(std::move(title)),
        m_SecondText(std::move(secondText)),
        m_ThirdText(std::move(thirdText)),
        m_Price(price) {}

  int GetKind() const override { return m_Kind; }
  const std::string& GetName() const override { return m_Name; }
  int GetIndex() const override { return m_Index; }
  const std::string& GetTitle() const override { return m_Title; }
  float GetPrice() const override { return m_Price; }
  const std::string& GetSecondText() const override { return m_SecondText; }
  const std::string& GetThirdText() const override { return m_ThirdText; }
  bool IsOfferedForSale() const override { return m_Offered && !m_Purchased; }
  bool IsPurchased() const override { return m_Purchased; }
  // The stored flag itself, purchased or not.
  bool IsOffered() const { return m_Offered; }
  void SetPurchased(bool purchased) override { m_Purchased = purchased; }
  void SetOffered(bool offered) override { m_Offered = offered; }

 private:
  int m_Kind;
  std::string m_Name;
  int m_Index;
  std::string m_Title;
  std::string m_SecondText;
  std::string m_ThirdText;
  float m_Price;
  bool m_Purchased = false;
  bool m_Offered = false;
};
